#pragma once
// A saved design against its original, line by line: renaming and aligning change lines, never
// add or remove them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tw::test {

inline std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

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

// The lines that differ; a failure when the two have not as many lines.
inline std::vector<ChangedLine> changedLines(const std::string& before, const std::string& after) {
    const auto a = linesOf(before), b = linesOf(after);
    EXPECT_EQ(a.size(), b.size()) << "lines added or removed";
    std::vector<ChangedLine> out;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out.push_back({i, a[i], b[i]});
    return out;
}

} // namespace tw::test
