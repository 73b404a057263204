#pragma once
// A finished BOM sheet read as plain rows: one part kind a row from row 2 down, A number, B value,
// C decal, D quantity, E the designators separated by commas. What the commands that start from a
// BOM sheet (format, compare, modify) read; the netlist readers' designator lists are another rule.

#include "common/value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::sheet {
class Worksheet;
}

namespace tw {

// A sheet's cells as a spreadsheet shows them: a cell inside a merged range shows the range's
// top-left value. What the commands that read a BOM sheet read, so a merged value or designator
// cell (a Special BOM, a BOM edited in a spreadsheet) counts for every row of its merge.
class ShownCells final {
public:
    explicit ShownCells(const sheet::Worksheet& ws) : m_ws(ws) {}
    Value value(std::size_t row, std::size_t col) const;
    // The last row of the merge that holds the cell; row itself when none does.
    std::size_t lastRowOfMerge(std::size_t row, std::size_t col) const;

private:
    struct Span {
        std::size_t first, last; // rows
        std::size_t topRow, leftCol;
    };
    const std::vector<Span>& column(std::size_t col) const; // by first row
    const Span* spanAt(std::size_t row, std::size_t col) const;
    const sheet::Worksheet& m_ws;
    mutable std::unordered_map<std::size_t, std::vector<Span>> m_columns;
};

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

// The rows from 2 down to the end the rule gives, as ShownCells shows them. A group whose
// designators did not fit one cell goes on in the rows below its own, which repeat its number,
// value and decal (or lie in their merges) with the quantity cell empty: they are read into that
// group's designators.
std::vector<BomSheetRow> readBomSheet(const sheet::Worksheet& ws, BomSheetEnd end);

// A group row of a BOM Report's layout with the class row it lies below.
struct BomGroupRow {
    std::string className; // the class row's A as written
    BomSheetRow row;
};

// The group rows (A a number, or the text of one where the text format reached) below their class
// rows, up to the class row "Total:".
std::vector<BomGroupRow> bomGroupRows(std::vector<BomSheetRow> rows);

// The pieces between the commas as they are, untrimmed: an empty piece between two commas or after
// a last comma is kept, and "" gives one empty designator.
std::vector<std::string> splitDesignators(std::string_view list);

} // namespace tw
