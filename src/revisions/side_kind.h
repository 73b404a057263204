#pragma once
// What a side of a diff is, told from its contents: a workbook (a zip archive), or a design or
// netlist by the heading its first lines carry or, for the formats without one, their structure.

#include <filesystem>
#include <string>

namespace tw::revisions {

struct SideKind {
    bool workbook = false;
    std::string software; // Create BOM's software text of a design's reader: "Layout", "Protel99se"
};

// Error naming the file when it cannot be read, is empty, or fits none of the readers.
SideKind sideKind(const std::filesystem::path& file, const std::string& encoding = {});

// Whether the file is a workbook; Error naming it when it cannot be read.
bool isWorkbookFile(const std::filesystem::path& file);

} // namespace tw::revisions
