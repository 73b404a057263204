#include "common/a1.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(A1, ColumnsBothWays) {
    for (const auto& [n, s] : std::vector<std::pair<std::size_t, std::string>>{
             {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"}, {16384, "XFD"}}) {
        EXPECT_EQ(columnLetters(n), s);
        EXPECT_EQ(columnNumber(s), n);
    }
    EXPECT_EQ(columnNumber("xfd"), 16384u);
    EXPECT_FALSE(columnNumber("XFE"));
    EXPECT_FALSE(columnNumber(""));
}

TEST(A1, Ranges) {
    EXPECT_EQ(parseRange("A1:E12"), (RangeRef{{1, 1}, {12, 5}}));
    EXPECT_EQ(parseRange("e12:a1"), (RangeRef{{1, 1}, {12, 5}}));
    EXPECT_EQ(parseRange("$B$3"), (RangeRef{{3, 2}, {3, 2}}));
    EXPECT_EQ(rangeTo("A1", "E", 61), "A1:E61");
    EXPECT_EQ(rangeAddress({{2, 1}, {9, 8}}), "A2:H9");
    for (const char* bad : {"", "A0", "A", "1", "A1:", "A1048577", "XFE1", "A1:B", "A-1"})
        EXPECT_FALSE(parseRange(bad)) << bad;
}

} // namespace
} // namespace tw
