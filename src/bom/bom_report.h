#pragma once
// The layout of the "BOM Report" sheet: the title row, a section per class, the final formats.

#include "bom/grouping.h"
#include "common/value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::sheet {
class Worksheet;
}

namespace tw::bom {

inline constexpr std::uint32_t kReportTitleFill = 32 + 256u * 197 + 65536u * 251;
inline constexpr std::uint32_t kClassRowFill = 254 + 256u * 176 + 65536u * 168;
// The widest the fit makes the designator column: with the other four columns fitted it still
// prints across a landscape page at nearly full size.
inline constexpr double kDesignatorWidthCap = 60;
// The widest the fit makes a column of a list sheet: the thirteen columns of a board's list
// still print across a landscape page at nearly full size.
inline constexpr double kListWidthCap = 40;

// The cells of every BOM sheet, on every row, wherever the text format reaches: a value, decal,
// name, designator or heading stays exactly its text ("007", "0201"); a serial number or quantity
// is a number, also when it comes as the text of one, so that the column sums; its cell takes the
// general format, so that a number typed over it, or into a row inserted below it, is a number too.
void writeBomText(sheet::Worksheet& ws, std::size_t row, std::size_t col, const Value& v);
void writeBomNumber(sheet::Worksheet& ws, std::size_t row, std::size_t col, const Value& v);

// "No", "Value", "Decal", "QTY", "Name" in A1:E1, bold on their fill.
void writeReportTitles(sheet::Worksheet& ws);

// The designators cut at commas into pieces that each fit a cell, in order; one piece when the
// whole list fits.
std::vector<std::string> designatorPieces(const std::string& designators);

struct ClassSection {
    std::size_t nextRow;                // the row after the section
    std::vector<std::size_t> continued; // numbers of the groups whose designators go on below
};

// The class row at classRow (name and quantity bold, A:E filled) and a row per group below it.
// A group whose designators do not fit a cell continues them on the rows below its own, each
// repeating its number, value and decal with the quantity empty.
ClassSection writeClassSection(sheet::Worksheet& ws, std::size_t classRow, std::string_view name,
                               double quantity, const std::vector<Group>& groups);

// Widths, font, wrap, fitted columns, the filter on the titles and the borders of the filled block.
void formatBomReport(sheet::Worksheet& ws);
// The same without the borders: widths 10, 15, 15, 5, 25 for A to E, font size 9 and wrap for the
// sheet, the used columns fitted (the designator column no wider than kDesignatorWidthCap), the
// filter on A1:E1, every cell's text at the top of its row.
void formatReportColumns(sheet::Worksheet& ws);

// A list of parts (List Report, Change Report) laid out to print: the table of its title row down
// to the last filled row of column A fitted column by column (no column wider than kListWidthCap,
// a longer text wrapping within it), thin lines on every cell edge and an outline, every text at
// the top of its row. A sheet without titles is left as it is.
void formatListSheet(sheet::Worksheet& ws);

} // namespace tw::bom
