#include "common/shown_text.h"

#include <array>
#include <vector>

namespace tw {
namespace {

constexpr std::array kPatterns = {
    shown::kModifiedParts,    shown::kLayoutModifiedParts, shown::kLogicModifiedParts,
    shown::kNoFirstSheet,     shown::kCompareSheetTaken,   shown::kNoOpenDesign,
    shown::kDesignNotRunning, shown::kTooFewSheets,        shown::kChooseNetlist};

// The values a pattern's places took in text, or false when text was not filled in from it.
bool matchPattern(std::string_view pattern, std::string_view text, std::vector<std::string>& values) {
    values.clear();
    std::size_t p = 0;
    std::size_t t = 0;
    while (p < pattern.size()) {
        if (pattern[p] == '%' && p + 1 < pattern.size() && pattern[p + 1] >= '1' && pattern[p + 1] <= '9') {
            p += 2;
            // A place runs up to the next fixed part of the pattern.
            const std::size_t nextPlace = pattern.find('%', p);
            const std::string_view fixed = pattern.substr(p, nextPlace - p);
            const std::size_t end = fixed.empty() ? text.size() : text.find(fixed, t);
            if (end == std::string_view::npos || end == t)
                return false;
            values.emplace_back(text.substr(t, end - t));
            t = end;
            continue;
        }
        if (t >= text.size() || text[t] != pattern[p])
            return false;
        ++p;
        ++t;
    }
    return t == text.size();
}

} // namespace

std::string fillIn(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += *(values.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string translateShown(const std::string& text, const std::function<std::string(const char*)>& lookup) {
    if (text.empty())
        return text;
    std::string exact = lookup(text.c_str());
    if (exact != text)
        return exact;
    std::vector<std::string> values;
    for (const char* pattern : kPatterns) {
        if (!matchPattern(pattern, text, values))
            continue;
        std::string out = lookup(pattern);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string place = "%" + std::to_string(i + 1);
            if (const auto at = out.find(place); at != std::string::npos)
                out.replace(at, place.size(), values[i]);
        }
        return out;
    }
    return text;
}

} // namespace tw
