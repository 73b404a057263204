#pragma once
// The comparison itself, apart from the sheet: where each design row lands and which cells differ.

#include "compare/compare_sheet.h"

#include <cstddef>
#include <vector>

namespace tw::compare {

struct Mark {
    std::size_t row; // sheet row
    std::size_t column;
    friend bool operator==(const Mark&, const Mark&) = default;
};

struct Comparison {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Design rows (from 0) by result row: row i lands on sheet row i + 2; BOM rows without a
    // match stay empty (kNone). Numbers, not copies, so the comparison holds 8 bytes a row.
    std::vector<std::size_t> placed;
    std::vector<Mark> marks; // cells to fill with the mismatch colour
    std::size_t designRepeats = 0;
    std::size_t bomRepeats = 0;
};

// BOM rows keep their places. A design row goes onto the last BOM row of its designator, the
// first time that designator comes; a design-only or repeated design row goes after the last BOM
// row and after every row appended before it, so nothing lands on a row already used.
Comparison compareBlocks(const std::vector<BlockRow>& bom, const std::vector<BlockRow>& design);

// The closing message for the repeats found.
std::string closingMessage(const Comparison& c);

} // namespace tw::compare
