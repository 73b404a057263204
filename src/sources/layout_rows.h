#pragma once
// A part of the open board as a row of the PADS Layout tables: the columns number to Glued, column 6
// the "Manufacturer #1" a command may write over with its own content.

#include <cstddef>

namespace tw {
class Table;
struct DesignPart;

// Row r of table; X is the negated number for a part on the bottom side (the last copper layer)
// when mirrorBottom, else the text with three decimals.
void writeLayoutColumns(Table& table, std::size_t r, const DesignPart& p, bool mirrorBottom);

} // namespace tw
