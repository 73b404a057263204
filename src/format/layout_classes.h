#pragma once
// The classes of the board BOM: rules on the designator's beginning, and the order in
// which the BOM Report lists the classes.

#include <array>
#include <string>
#include <string_view>

namespace tw::format {

struct LayoutClassRule {
    std::string_view prefix;  // the upper-case designator begins with it
    bool endsInDigit = false; // and its last character is 0..9
    std::string_view name;
};

// Tried in order; the first that holds gives the class.
inline constexpr std::array<LayoutClassRule, 27> kLayoutClassRules{{
    {"CARD", false, "Jack"},    {"USB", false, "Jack"},     {"MINI", false, "Jack"},
    {"BC", false, "Capacitor"}, {"CO", false, "Connector"}, {"CN", false, "Connector"},
    {"IC", false, "Chip"},      {"FB", false, "FB"},        {"ZD", false, "Diode"},
    {"LED", false, "Diode"},    {"JP", false, "Jumper"},    {"TP", false, "Test"},
    {"ANT", false, "Antenna"},  {"SW", false, "Switch"},    {"R", false, "Resister"},
    {"C", true, "Capacitor"},   {"E", false, "Capacitor"},  {"J", false, "Connector"},
    {"U", true, "Chip"},        {"F", false, "Fuse"},       {"D", false, "Diode"},
    {"Z", false, "Diode"},      {"L", false, "Inductance"}, {"Q", false, "Triode"},
    {"Y", false, "Crystal"},    {"S", false, "Switch"},     {"B", false, "SMT-MARK"},
}};

inline constexpr std::string_view kUnknownLayoutClass = "Unknow";

// The report's class order; a part without a class is listed under "Unknow".
inline constexpr std::array<std::string_view, 17> kLayoutClassOrder{
    "Chip",   "Resister", "Capacitor", "Inductance", "FB",     "Diode",    "Triode", "Crystal", "Connector",
    "Switch", "Jack",     "Fuse",      "Antenna",    "Jumper", "SMT-MARK", "Test",   "Unknow"};

// The class of a designator; empty text when no rule holds.
std::string layoutClass(std::string_view designator);

} // namespace tw::format
