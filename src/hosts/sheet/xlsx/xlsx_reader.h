#pragma once
// Opening an .xlsx with its long parts read as told: what the tests and the fuzz target hold the
// pieces against.

#include "hosts/sheet/xlsx/read_pieces.h"

#include <filesystem>
#include <memory>

namespace tw::sheet {
class Workbook;
} // namespace tw::sheet

namespace tw::sheet::xlsx_read {

// openXlsx, reading the long parts as told, in pieces of the given sizes.
std::unique_ptr<Workbook> openXlsx(const std::filesystem::path& path, SheetParts parts,
                                   PieceSizes sizes = {});

} // namespace tw::sheet::xlsx_read
