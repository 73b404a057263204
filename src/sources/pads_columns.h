#pragma once
// The columns the PADS readers write, into their component sheets and into the board BOM.

#include <cstddef>

namespace tw {

namespace sheet {
class Worksheet;
}

struct DesignPart;
class Table;

// The title row of the PADS readers' component sheet over its first `columns` columns: bold,
// 15 points, fill RGB(254, 160, 144).
void writePadsTitles(sheet::Worksheet& ws, std::size_t columns);

// The columns the PADS readers share, number to manufacturer, of row r: the row number, the value
// ("NC" when the part has none), the decal, quantity "1", the designator, "Manufacturer #1".
void writeCommonColumns(Table& table, std::size_t r, const DesignPart& part);

// Row r of a PADS Layout table: the common columns, then pins to Glued; column 6 is the
// "Manufacturer #1" a command may write over with its own content. X is the negated number for a
// part on the bottom side (the last copper layer) when mirrorBottom, else the text with three
// decimals.
void writeLayoutColumns(Table& table, std::size_t r, const DesignPart& p, bool mirrorBottom);

} // namespace tw
