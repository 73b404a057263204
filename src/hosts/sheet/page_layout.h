#pragma once
// What the writer works out from a sheet with a page setup when it is saved: the print area, the
// orientation, and the heights of rows whose wrapped cells need more lines. Derived, never kept,
// so it follows every later edit.

#include "common/a1.h"
#include "hosts/sheet/page_setup.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

namespace tw::sheet {

class Worksheet;
struct CellFormat;

// The page a sheet with a setup comes to, from its contents.
struct PageLayout {
    std::optional<RangeRef> printArea;        // A1 to the farthest value or merge; nothing on a blank sheet
    bool landscape = false;                   // the print area's columns are wider than a portrait page
    std::map<std::size_t, double> rowHeights; // in points: rows whose wrapped cells need more lines, or
                                              // whose font needs more than the default height
};
PageLayout pageLayout(const Worksheet& ws, const PageSetup& setup);

// The lines a wrapped text takes in a column width characters wide, in the cell's font (its size
// and weight, by shownWidth), breaking after commas and spaces, and inside a piece only when the
// piece alone is wider than the column.
std::size_t wrappedLines(std::string_view text, double width, const CellFormat& format);

} // namespace tw::sheet
