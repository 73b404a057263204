/*
 * Runs wildcardMatch over a table of texts and patterns, where a pattern has to cover the whole
 * text and not just a part of it.
 */
#include "common/wildcard.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(Wildcard, MatchesByCharacters) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // In "BC1" the star takes "B", the set takes "C" and the range takes "1". The last text holds
    // no "c", so its pattern fails however the stars share out the letters; a matcher that tried
    // every split would take very long over it.
    const Case cases[] = {
        {"U1", "*U[0-9]*", true},
        {"1U3", "*U[0-9]*", true},
        {"U", "*U[0-9]*", false},
        {"R12", "R[0-9]*", true},
        {"CR1", "R[0-9]*", false},
        {"BC1", "*[BC][0-9]*", true},
        {"电源模块1", "*模块*", true},
        {"模块", "模块*", true},
        {"电源模块", "??模块", true}, // one ? per Chinese character, not per byte
        {"电源模块", "?模块", false},
        {"X1", "?*", true},
        {"", "?*", false},
        {"", "*", true},
        {"", "", true},
        {"A", "", false},
        {"r5", "*R[0-9]*", false}, // case counts
        {"LED1", "*LED*", true},
        {"AB", "A[!B]", false},
        {"AC", "A[!B]", true},
        {"A[", "A[", true}, // an unclosed bracket stands for itself
        {"SW10", "SW[0-9]*", true},
        {"XSW1", "SW[0-9]*", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

} // namespace
} // namespace tw
