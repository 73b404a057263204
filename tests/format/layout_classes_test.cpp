// The board BOM's classes: a designator's class by its letters, and every class a place in the
// report.

#include "format/layout_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace tw {
namespace {

TEST(LayoutClasses, DesignatorsAndTheirClasses) {
    // An empty class means that no rule fits. Letters without a number get none ("C", "UA"), and
    // longer letters are not cut down to a shorter rule: "CN2" is no Capacitor and "FB2" no Fuse.
    // Lower case counts too, as "r5" shows. The map drops a repeated key silently, so a designator
    // may be listed once.
    const std::map<std::string, std::string> cases = {
        {"r5", "Resister"},
        {"C12", "Capacitor"},
        {"E3", "Capacitor"},
        {"BC1", "Capacitor"},
        {"C", ""},
        {"CX", ""},
        {"CN2", "Connector"},
        {"CON1", "Connector"},
        {"CARD1", "Jack"},
        {"USB1", "Jack"},
        {"MINI2", "Jack"},
        {"U7", "Chip"},
        {"IC3", "Chip"},
        {"UA", ""},
        {"F2", "Fuse"},
        {"FB2", "FB"},
        {"D1", "Diode"},
        {"Z4", "Diode"},
        {"ZD2", "Diode"},
        {"LED9", "Diode"},
        {"L3", "Inductance"},
        {"J1", "Connector"},
        {"JP1", "Jumper"},
        {"TP8", "Test"},
        {"T1", ""},
        {"ANT1", "Antenna"},
        {"S3", "Switch"},
        {"SW1", "Switch"},
        {"B2", "SMT-MARK"},
        {"Q1", "Triode"},
        {"Y1", "Crystal"},
        {"", ""},
    };
    for (const auto& [designator, cls] : cases)
        EXPECT_EQ(format::layoutClass(designator), cls) << designator;
}

// Ties the two tables together: a class name added to the rules must also be added to the order,
// spelled alike. The unknown class has to stay last, so new names go in front of it.
TEST(LayoutClasses, EveryClassARuleGivesHasItsPlaceInTheReport) {
    for (const auto& rule : format::kLayoutClassRules)
        EXPECT_NE(std::find(format::kLayoutClassOrder.begin(), format::kLayoutClassOrder.end(), rule.name),
                  format::kLayoutClassOrder.end())
            << rule.name;
    EXPECT_EQ(format::kLayoutClassOrder.back(), format::kUnknownLayoutClass);
}

} // namespace
} // namespace tw
