#include "bom/value_rules.h"

#include "common/utf8.h"

#include <gtest/gtest.h>

#include <set>

namespace tw::bom {
namespace {

struct DecalCase {
    const char* before;
    const char* after;
    bool changed;
};

TEST(DecalRules, EveryRowAndTheUnchanged) {
    const std::vector<DecalCase> cases = {
        {"R0603", "O603", true},
        {"C0805_HD", "O805", true},
        {"SMD1206", "1206", true},
        {"3216-18", "3216", true},
        {"R0402", "O402", true},
        {"O603", "O603", false},
        {"SOT-23", "SOT-23", false},
        {"1206", "1206", true},
        {"r0603", "O603", true},
        {"0402_0603", "O603", true}, // the first rule in table order wins, not the first in the text
        {"", "", false},
    };
    for (const auto& c : cases) {
        const auto got = normaliseDecal(c.before);
        EXPECT_EQ(got.has_value(), c.changed) << c.before;
        EXPECT_EQ(got.value_or(c.before), c.after) << c.before;
    }
}

struct ValueCase {
    const char* before;
    const char* designator;
    const char* after;
    bool changed;
};

TEST(ValueRules, EveryRowMendedCasesAndUnicodeCase) {
    const std::vector<ValueCase> cases = {
        {"10P", "C1", "'10", true},
        {"10P", "CN1", "10P", false},
        {"10P", "cn1", "10P", false}, // the designator is compared in upper case
        {"4.7KΩ", "R3", "4.7KR", true},
        {"10Ω", "R4", "10R", true},
        {"10ω", "R4", "10R", true}, // lower-case omega counts as "Ω"
        {"0.1uF", "C2", "'104", true},
        {"0.1UF/16V", "C2", "'104", true},
        {"4.7uF", "C3", "4.7uF", false},
        {"100nF", "C4", "'104", true},
        {"4.7nF", "C5", "'472", true},
        // A digit after "U" or "N" makes a part number or an R-style value, not a capacitance.
        {"1N4148", "D1", "1N4148", false},
        {"2N7002", "Q1", "2N7002", false},
        {"1N5819", "D2", "1N5819", false},
        {"4N7", "C17", "4N7", false},
        {"2U2", "C18", "2U2", false},
        {"100nF/16V", "C19", "'104", true},
        {"NC", "R9", "NC", false},
        {"10K", "R1", "10K", false},
        {"0.22U", "C6", "'224", true},
        {"1uF", "C7", "'105", true},
        {"1N", "C8", "'102", true},
        {"1000nF", "C9", "'105", true}, // at the N limit
        {"1001nF", "C9", "1001nF", false},
        // Heads that are not numbers and codes that cannot be formed leave the value alone.
        {"4.7UF TANTALUM", "C10", "4.7UF TANTALUM", false},
        {"10K NTC", "RT1", "10K NTC", false},
        {"1.23N", "C11", "1.23N", false},
        {"0.00047U", "C12", "0.00047U", false},
        {"0U", "C13", "0U", false},
        {"2.2205N", "C14", "2.2205N", false}, // 222.05: a point would land in the code
        // A rule that put its apostrophe in front stops the later rules.
        {"10P/U", "C15", "'10", true},
        {"", "C16", "", false},
    };
    for (const auto& c : cases) {
        const auto got = normaliseValue(c.before, c.designator);
        EXPECT_EQ(got.has_value(), c.changed) << c.before;
        EXPECT_EQ(got.value_or(c.before), c.after) << c.before;
    }
}

TEST(CapacitorCode, ExamplesAndFailures) {
    struct Case {
        double head;
        double scale;
        const char* code; // "" when it cannot be formed
    };
    const std::vector<Case> cases = {
        {0.1, 1e5, "104"},  {0.22, 1e5, "224"}, {1, 1e5, "105"},   {100, 1e2, "104"},
        {4.7, 1e2, "472"},  {1, 1e2, "102"},    {1.5, 1e2, "152"}, {1.23, 1e2, ""},
        {0.00047, 1e5, ""}, {0, 1e5, ""},       {0.5, 1, ""},      {2.2205, 1e2, ""},
    };
    for (const auto& c : cases) {
        const auto got = capacitorCode(c.head, c.scale);
        EXPECT_EQ(got.value_or(""), c.code) << c.head << " x " << c.scale;
    }
}

TEST(RuleTables, Complete) {
    std::set<std::string_view> keys;
    for (const auto& r : kDecalRules) {
        EXPECT_EQ(r.key.size(), 4u);
        EXPECT_EQ(r.decal.substr(1), r.key.substr(1)) << r.key;
        keys.insert(r.key);
    }
    EXPECT_EQ(keys, (std::set<std::string_view>{"0603", "0805", "1206", "3216", "0402"}));

    std::u32string letters;
    for (const auto& r : kValueRules) {
        ASSERT_EQ(r.letter.size(), 1u);
        EXPECT_EQ(upperChar(r.letter.front()), r.letter.front());
        letters += r.letter;
        if (r.action == ValueAction::CapacitorCode) {
            EXPECT_GT(r.scale * r.maxHead, 0);
        }
    }
    EXPECT_EQ(letters, U"P\u03A9UN");
}

} // namespace
} // namespace tw::bom
