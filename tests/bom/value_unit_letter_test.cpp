#include "bom/value_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::bom {
namespace {

// A "P", "U" or "N" is a unit only where the value ends there or goes on with "F" or a character
// that is no ASCII letter or digit; inductors, connectors and dielectric names keep their text.
TEST(ValueRules, UnitLettersOnlyWhereAUnitEnds) {
    struct Case {
        const char* before;
        const char* designator;
        const char* after;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"10P", "C1", "'10", true},
        {"22pF", "C2", "'22", true},
        {"0.1uF", "C3", "'104", true},
        {"0.1UF/16V", "C4", "'104", true},
        {"100nF", "C5", "'104", true},
        {"4.7nF", "C6", "'472", true},
        {"1N", "C7", "'102", true},
        {"10uF/25V", "C8", "10uF/25V", false}, // above the "U" limit, as before
        {"0.1uF 50V", "C9", "'104", true},
        {"0.1u电容", "C10", "'104", true},
        {"1N4148", "D1", "1N4148", false},
        {"1uH", "L1", "1uH", false},
        {"0.47uH", "L2", "0.47uH", false},
        {"2.2nH", "L3", "2.2nH", false},
        {"1 Pin Connector", "J1", "1 Pin Connector", false},
        {"33pF NP0", "C11", "33pF NP0", false},
        {"1P5", "C12", "1P5", false},
        {"4n7", "C13", "4n7", false},
    };
    for (const auto& c : cases) {
        const auto got = normaliseValue(c.before, c.designator);
        EXPECT_EQ(got.has_value(), c.changed) << c.before;
        EXPECT_EQ(got.value_or(c.before), c.after) << c.before;
    }
}

} // namespace
} // namespace tw::bom
