#pragma once
// The house notation for decals and values: the rule tables and the capacitor code.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tw::bom {

// The first rule whose key occurs in a decal replaces the whole decal.
struct DecalRule {
    std::string_view key;
    std::string_view decal;
};

inline constexpr std::array<DecalRule, 5> kDecalRules{{
    {"0603", "O603"},
    {"0805", "O805"},
    {"1206", "1206"},
    {"3216", "3216"},
    {"0402", "O402"},
}};

enum class ValueAction {
    TextOfHead,    // "'" and the head, where the designator holds no "N"
    HeadThenR,     // the head and "R"
    CapacitorCode, // "'" and the capacitor code of the head, where the head is a number up to maxHead
};

// Each rule needs its upper-case letter in the upper-case value and a value that starts with a digit;
// the head is the value before the last occurrence of the letter. A unit letter counts only where it
// ends the value or is followed by "F", "f" or a character that is no ASCII letter or digit: "1uH",
// "1P5", "1N4148" and "33pF NP0" hold no capacitance.
struct ValueRule {
    std::u32string_view letter;
    ValueAction action;
    bool unitLetter = false;
    double scale = 0; // picofarads / 10 per unit of the head
    double maxHead = 0;
};

inline constexpr std::array<ValueRule, 4> kValueRules{{
    {U"P", ValueAction::TextOfHead, true},
    {U"\u03A9", ValueAction::HeadThenR},
    {U"U", ValueAction::CapacitorCode, true, 1e5, 1},
    {U"N", ValueAction::CapacitorCode, true, 1e2, 1000},
}};

// The decal after the rules; nothing when no rule matched.
std::optional<std::string> normaliseDecal(std::string_view decal);

// The value after all four rules, applied in order; nothing when none changed it.
std::optional<std::string> normaliseValue(std::string_view value, std::string_view designator);

// Two significant digits and a power of ten of head x scale; nothing when it cannot be formed
// (the product has no "0", begins with "0", or is not a whole number).
std::optional<std::string> capacitorCode(double head, double scale);

} // namespace tw::bom
