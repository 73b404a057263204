#pragma once
// A finished BOM sheet read as plain rows: one part kind a row from row 2 down, A number, B value,
// C decal, D quantity, E the designators separated by commas. What the commands that start from a
// BOM sheet (format, compare, modify) read; the netlist readers' designator lists are another rule.

#include "common/value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::sheet {
class Worksheet;
}

namespace tw {

struct BomSheetRow {
    std::size_t row = 0; // on the sheet
    Value number, value, decal, quantity;
    std::string designatorText;           // column E as text, with its continuation rows
    std::vector<std::string> designators; // splitDesignators(designatorText)
    std::size_t sheetRows = 1;            // the group's row and the continuation rows below it
};

// Where the table ends.
enum class BomSheetEnd {
    FilledRunFromA1, // the last row of the unbroken run of filled cells in A from A2; an empty A2 gives no
                     // rows
    LastFilledInA,   // the last filled cell of A, going up from the sheet's end
};

// The rows from 2 down to the end the rule gives. A group whose designators did not fit one cell
// goes on in the rows below its own, which repeat its number, value and decal with the quantity
// empty: they are read into that group's designators.
std::vector<BomSheetRow> readBomSheet(const sheet::Worksheet& ws, BomSheetEnd end);

// The pieces between the commas as they are, untrimmed: an empty piece between two commas or after
// a last comma is kept, and "" gives one empty designator.
std::vector<std::string> splitDesignators(std::string_view list);

} // namespace tw
