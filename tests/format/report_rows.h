#pragma once
// The board BOM tests' view of a BOM Report: cells A..E of each row joined by "|".

#include "hosts/sheet/worksheet.h"

#include <string>
#include <vector>

namespace tw::test {

// Cells A..E of each row, joined by "|", down to the last filled row of A.
inline std::vector<std::string> reportRows(const sheet::Worksheet& ws) {
    std::vector<std::string> out;
    for (std::size_t r = 1; r <= ws.lastFilledRow(1); ++r) {
        std::string line;
        for (std::size_t c = 1; c <= 5; ++c)
            line += (c > 1 ? "|" : "") + ws.value(r, c).toText();
        out.push_back(line);
    }
    return out;
}

} // namespace tw::test
