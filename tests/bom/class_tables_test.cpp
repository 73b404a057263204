/*
 * Checks which class takes a designator and how the class tables are put together. The helper
 * offers a single part to the classes in classOrder, one after another, and the first that forms a
 * group wins, so the order of the tables decides as much as their patterns. The second test
 * compares names, pattern counts and the prefixed tables, then the position of the prefix rounds
 * and of the two closing entries.
 */
#include "bom/class_tables.h"
#include "bom/grouping.h"

#include "common/dictionary.h"

#include <gtest/gtest.h>

namespace tw::bom {
namespace {

// The class that takes a lone designator, in the order of the classification; "" for none.
std::string classOf(const std::string& designator, int prefixMode) {
    // One part is enough, and value and decal stay unset because the patterns are matched against
    // the designator.
    Table work(1, 5);
    work(1, kDesignatorCol) = Value(designator);
    work(1, kQtyCol) = Value("1");
    PendingParts pending(work);
    Dictionary keys;
    for (const ClassDef& c : classOrder(prefixMode))
        if (!pending.take(work, c.patterns, keys).groups.empty())
            return c.name;
    // Reached when even "?*" finds nothing, which needs at least one character. "Total:" has no
    // patterns and takes no part.
    return "";
}

TEST(ClassTables, ClassOfEveryDesignatorForPrefixModes0To2) {
    struct Case {
        const char* designator;
        const char* mode0;
        const char* mode1;
        const char* mode2;
    };
    // In mode 0 a digit in front does no harm: 2U3 is a plain Chip. In mode 1 that class no longer
    // takes it and there is no round 2, so it falls to "Unknow"; mode 2 adds the round and gives
    // "Chip-2".
    const std::vector<Case> cases = {
        {"U1", "Chip", "Chip", "Chip"},
        {"1U3", "Chip", "Chip-1", "Chip-1"},
        {"2U3", "Chip", "Unknow", "Chip-2"},
        {"IC3", "Chip", "Chip", "Chip"},
        {"R12", "Resister", "Resister", "Resister"},
        {"r5", "Resister", "Resister", "Resister"},
        {"CR1", "Resister", "Unknow", "Unknow"},
        {"IR1", "Resister", "Triode", "Triode"},
        {"VR1", "Resister", "VOL", "VOL"},
        {"CN2", "Connector", "Connector", "Connector"},
        {"B1", "Capacitor", "Capacitor", "Capacitor"},
        {"BC1", "Capacitor", "Unknow", "Unknow"},
        {"FB1", "Capacitor", "Fuse", "Fuse"},
        {"DC1", "Capacitor", "Jack", "Jack"},
        {"USB1", "Capacitor", "Jack", "Jack"},
        {"RL1", "Inductance", "Unknow", "Unknow"},
        {"LED1", "Diode", "Diode", "Diode"},
        {"KEY1", "Crystal", "KEY", "KEY"},
        {"SW1", "Switch", "Switch", "Switch"},
        {"ANT1", "Antenna", "Antenna", "Antenna"},
        {"J1", "Jumper", "Jumper", "Jumper"},
        {"X1", "Unknow", "Unknow", "Unknow"},
        {"", "", "", ""}, // an empty designator is counted nowhere, not even as "Unknow"
        {"模块1", "Chip", "Chip", "Chip"},
        {"2模块", "Chip", "Unknow", "Chip-2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classOf(c.designator, 0), c.mode0) << c.designator;
        EXPECT_EQ(classOf(c.designator, 1), c.mode1) << c.designator;
        EXPECT_EQ(classOf(c.designator, 2), c.mode2) << c.designator;
    }
}

TEST(ClassTables, Complete) {
    const std::vector<std::string> names = {"Chip",  "Resister", "Connector", "Capacitor", "Inductance",
                                            "Diode", "Triode",   "Crystal",   "Antenna",   "Switch",
                                            "KEY",   "VOL",      "Fuse",      "Jack",      "Jumper"};
    // Runs parallel to names by index, and both tables must have the same counts.
    const std::vector<std::size_t> patternCounts = {3, 1, 2, 3, 1, 3, 3, 1, 1, 2, 2, 8, 1, 4, 1};
    // The loop below indexes both tables by names.size(), so a wrong size has to stop the test
    // first.
    ASSERT_EQ(tableA().size(), names.size());
    ASSERT_EQ(tableB().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(tableA()[i].name, names[i]);
        EXPECT_EQ(tableB()[i].name, names[i]);
        EXPECT_EQ(tableA()[i].patterns.size(), patternCounts[i]) << names[i];
        EXPECT_EQ(tableB()[i].patterns.size(), patternCounts[i]) << names[i];
    }
    // The prefixed table is Table B without VOL, each pattern behind the prefix digits, with
    // "LED[0-9]*" in place of "LED*".
    const auto p12 = prefixedTable(12);
    ASSERT_EQ(p12.size(), 14u);
    std::size_t j = 0;
    for (const ClassDef& b : tableB()) {
        if (b.name == "VOL")
            continue;
        // j moves on just for classes that were not skipped, which keeps p12 in step with Table B
        // after VOL.
        const ClassDef& p = p12[j++];
        EXPECT_EQ(p.name, b.name + "-12");
        ASSERT_EQ(p.patterns.size(), b.patterns.size()) << b.name;
        for (std::size_t k = 0; k < b.patterns.size(); ++k) {
            const std::string want = b.patterns[k] == "LED*" ? "LED[0-9]*" : b.patterns[k];
            EXPECT_EQ(p.patterns[k], "12" + want);
        }
    }

    const auto order3 = classOrder(3);
    // 15 base classes, three rounds of 14 and the two closing entries make 59. Round 1 therefore
    // starts at index 15 and round 3 at 15 + 28 = 43.
    ASSERT_EQ(order3.size(), 15u + 3 * 14 + 2);
    EXPECT_EQ(order3[15].name, "Chip-1");
    EXPECT_EQ(order3[15 + 2 * 14].name, "Chip-3");
    // "Unknow" must follow all the rounds, since its "?*" would take their parts as well.
    EXPECT_EQ(order3[order3.size() - 2].name, "Unknow");
    EXPECT_EQ(order3[order3.size() - 2].patterns, std::vector<std::string>{"?*"});
    EXPECT_EQ(order3.back().name, "Total:");
    EXPECT_TRUE(order3.back().patterns.empty());
    // Mode 0 has no rounds: 15 + 2 = 17.
    EXPECT_EQ(classOrder(0).size(), 17u);
    // A negative mode is accepted too. Its first pattern begins with a star, so characters in
    // front of the U do not matter.
    EXPECT_EQ(classOrder(-4).front().patterns.front(), "*U[0-9]*");
}

} // namespace
} // namespace tw::bom
