#pragma once
// A saved design against its original, line by line: renaming and aligning change lines, never
// add or remove them.

#include "tools/write_back_support.h"

#include <sstream>
#include <string>
#include <vector>

namespace tw::test {

inline std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; in >> f;)
        out.push_back(f);
    return out;
}

struct ChangedLine {
    std::size_t index; // from 0
    std::string before, after;
};

// The lines that differ, without their ends; a failure when the two have not as many lines.
inline std::vector<ChangedLine> changedLines(const std::string& before, const std::string& after) {
    const auto a = splitLines(before), b = splitLines(after);
    std::vector<ChangedLine> out;
    for (const std::size_t i : differingLines(before, after))
        out.push_back({i, a[i], b[i]});
    return out;
}

} // namespace tw::test
