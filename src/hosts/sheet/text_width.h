#pragma once
// How wide a text shows in a cell, so that a fitted column holds its text on one line and a
// wrapped one is given the lines a spreadsheet breaks it into.

#include <string_view>

namespace tw::sheet {

struct CellFormat;

// The width of text in the cell's font, in the unit of column widths: the digit of the default
// font, Calibri 11. Letters are measured by Calibri's own advances (an "M" is 1.7 digits, an "i"
// under half of one), CJK characters as a full em.
double shownWidth(std::string_view text, const CellFormat& format);
// At least shownWidth(text, format), from the text's length alone: spares measuring a text that
// is sure to fit.
double shownWidthBound(std::string_view text, const CellFormat& format);

} // namespace tw::sheet
