#include "common/number_text.h"

#include "common/blanks.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tw {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of s that is sign? digits [. digits] [e sign? digits]; 0 when no digit.
std::size_t numericPrefix(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t expStart = j;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        if (j > expStart)
            i = j;
    }
    return i;
}

std::optional<double> toDouble(std::string_view s) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double d = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return d;
}

} // namespace

std::string formatNumber(double n) {
    if (std::isnan(n))
        return "#NUM!";
    if (n == 0)
        return "0";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::general, 15);
    if (ec != std::errc())
        return "#NUM!";
    std::string s(buf, end);
    // to_chars writes "1e+20"; spreadsheets write "1E+20"
    for (auto& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

std::optional<double> parsePlainDecimal(std::string_view text) {
    const auto s = trimBlanks(text);
    if (s.empty() || numericPrefix(s) != s.size())
        return std::nullopt;
    return toDouble(s);
}

double leadingNumber(std::string_view text) {
    auto s = text;
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    const auto n = numericPrefix(s);
    if (n == 0)
        return 0;
    return toDouble(s.substr(0, n)).value_or(0);
}

std::optional<std::int16_t> inputTo16(std::string_view answer) {
    const auto d = parsePlainDecimal(answer);
    if (!d)
        return std::nullopt;
    const double r = std::nearbyint(*d); // default rounding mode: halves to even
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

} // namespace tw
