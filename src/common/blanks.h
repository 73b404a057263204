#pragma once
// Blanks as the files of this trade use them: a space or a tab separates fields alike.

#include <string_view>

namespace tw {

inline constexpr std::string_view kBlanks = " \t";

constexpr bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

constexpr std::string_view trimBlanks(std::string_view s) noexcept {
    const std::size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

constexpr std::string_view trimTrailingBlanks(std::string_view s) noexcept {
    const std::size_t e = s.find_last_not_of(kBlanks);
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

// Empty, or blanks only.
constexpr bool isBlankLine(std::string_view s) noexcept {
    return trimBlanks(s).empty();
}

} // namespace tw
