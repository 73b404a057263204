#include "common/natural_order.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

TEST(NaturalLess, DigitRunsCompareAsNumbers) {
    const std::vector<std::pair<std::string, std::string>> ordered = {
        {"C2", "C10"}, {"C10", "C11"},    {"R9", "RN1"}, {"U1-A", "U1-B"},
        {"c2", "C10"}, {"J2.1", "J2.10"}, {"R", "R1"},
    };
    for (const auto& [a, b] : ordered) {
        EXPECT_TRUE(naturalLess(a, b)) << a << " < " << b;
        EXPECT_FALSE(naturalLess(b, a)) << b << " < " << a;
    }
    EXPECT_FALSE(naturalLess("C1", "C1"));
    // Equal but for case or leading zeros: no order of their own, a strict one for sorting.
    EXPECT_EQ(naturalCompare("r01", "R1"), 0);
    EXPECT_NE(naturalLess("r01", "R1"), naturalLess("R1", "r01"));
}

} // namespace
} // namespace tw
