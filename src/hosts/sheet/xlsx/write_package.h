#pragma once
// The parts of a workbook being saved that say what the package holds: the content types, the
// relationships, the workbook part with its sheets and defined names, and the document
// properties.

#include "common/a1.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::sheet {
class Workbook;
} // namespace tw::sheet

namespace tw::sheet::xlsx_write {

// A name the workbook defines for a sheet: its print area and titles, its filter.
struct DefinedName {
    std::string name; // without "_xlnm."
    std::size_t sheet = 0;
    std::string sheetName;
    std::string formula;
    bool hidden = false;
};

// A sheet's name as a formula refers to it: quoted unless it is letters, digits, "_" and ".".
std::string quotedSheetName(std::string_view name);
// "$A$1:$C$4", or "$A$1" for one cell.
std::string absoluteRange(const RangeRef& r);

// sheets: how many worksheet parts there are; sharedStrings: whether the shared string table is
// one of the parts.
std::string contentTypes(std::size_t sheets, bool sharedStrings);
std::string packageRels();
std::string workbookRels(std::size_t sheets, bool sharedStrings);
// The sheets in order, the active one, and the names in the order Excel keeps them: by name, then
// by the sheet as formulas quote it, without case.
std::string workbookXml(const Workbook& book, const std::vector<DefinedName>& names);
// Created and modified now.
std::string coreXml();
// The sheets' names and the names that are not hidden, as Excel lists them.
std::string appXml(const Workbook& book, const std::vector<DefinedName>& names);

} // namespace tw::sheet::xlsx_write
