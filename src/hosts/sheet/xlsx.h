#pragma once
// Workbooks as .xlsx files.

#include <filesystem>
#include <memory>

namespace tw::sheet {

class Workbook;

// Saves through a temporary file renamed over the target, so a failed save keeps the old file.
// Throws Error naming the file.
void saveXlsx(const Workbook& book, const std::filesystem::path& path);

// Reads an .xlsx, treated as hostile: bounded sizes, no entity expansion. Throws Error naming
// the file and the part that is wrong.
std::unique_ptr<Workbook> openXlsx(const std::filesystem::path& path);

} // namespace tw::sheet
