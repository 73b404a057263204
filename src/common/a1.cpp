#include "common/a1.h"

#include <algorithm>

namespace tw {

std::string columnLetters(std::size_t col) {
    std::string s;
    while (col > 0) {
        const std::size_t r = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

std::optional<std::size_t> columnNumber(std::string_view letters) {
    if (letters.empty() || letters.size() > 3)
        return std::nullopt;
    std::size_t n = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return std::nullopt;
        n = n * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    if (n > kMaxCols)
        return std::nullopt;
    return n;
}

std::optional<CellRef> parseCell(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$')
        ++i;
    const std::size_t letters = i;
    while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z')))
        ++i;
    const auto col = columnNumber(s.substr(letters, i - letters));
    if (!col)
        return std::nullopt;
    if (i < s.size() && s[i] == '$')
        ++i;
    if (i >= s.size() || s[i] == '0')
        return std::nullopt;
    std::size_t row = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        row = row * 10 + static_cast<std::size_t>(s[i] - '0');
        if (row > kMaxRows)
            return std::nullopt;
    }
    return CellRef{row, *col};
}

std::optional<RangeRef> parseRange(std::string_view s) {
    const auto colon = s.find(':');
    const auto a = parseCell(s.substr(0, colon));
    if (!a)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return RangeRef{*a, *a};
    const auto b = parseCell(s.substr(colon + 1));
    if (!b)
        return std::nullopt;
    return RangeRef{{std::min(a->row, b->row), std::min(a->col, b->col)},
                    {std::max(a->row, b->row), std::max(a->col, b->col)}};
}

std::string cellAddress(CellRef c) {
    return columnLetters(c.col) + std::to_string(c.row);
}

std::string rangeAddress(const RangeRef& r) {
    if (r.first == r.last)
        return cellAddress(r.first);
    return cellAddress(r.first) + ":" + cellAddress(r.last);
}

std::string rangeTo(std::string_view from, std::string_view toColumn, std::size_t toRow) {
    return std::string(from) + ":" + std::string(toColumn) + std::to_string(toRow);
}

} // namespace tw
