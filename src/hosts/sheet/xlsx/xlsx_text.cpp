#include "hosts/sheet/xlsx/xlsx_text.h"

#include "common/utf8.h"

#include <algorithm>
#include <charconv>

namespace tw::sheet {
namespace {

// Characters an XML part cannot carry (or, for CR, carries only to have a reader turn it into
// LF), which Excel writes as "_xHHHH_".
bool needsXlsxEscape(char32_t c) {
    return (c < 0x20 && c != U'\t' && c != U'\n') || c == 0xFFFE || c == 0xFFFF;
}

bool isHexDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

// "_xHHHH_" at i: what a reader takes for an escaped character.
template <class Text> bool escapePatternAt(const Text& t, std::size_t i) {
    return t[i] == '_' && i + 6 < t.size() && t[i + 1] == 'x' &&
           isHexDigit(static_cast<char32_t>(t[i + 2])) && isHexDigit(static_cast<char32_t>(t[i + 3])) &&
           isHexDigit(static_cast<char32_t>(t[i + 4])) && isHexDigit(static_cast<char32_t>(t[i + 5])) &&
           t[i + 6] == '_';
}

void appendEscape(std::string& out, char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0xF];
    out += '_';
}

} // namespace

std::string_view escapeForXlsx(std::string_view s, std::string& scratch) {
    const bool plain =
        s.find("_x") == std::string_view::npos && std::none_of(s.begin(), s.end(), [](char ch) {
            const auto b = static_cast<unsigned char>(ch);
            return b < 0x20 || b == 0xEF; // 0xEF leads U+FFFE and U+FFFF
        });
    if (plain)
        return s;
    const std::u32string t = decodeUtf8(s);
    scratch.clear();
    scratch.reserve(s.size() + 16);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (escapePatternAt(t, i) || needsXlsxEscape(c))
            appendEscape(scratch, c);
        else
            appendUtf8(scratch, c);
    }
    return scratch;
}

bool hasEscapePattern(std::string_view s) {
    for (std::size_t i = s.find("_x"); i != std::string_view::npos; i = s.find("_x", i + 1))
        if (escapePatternAt(s, i))
            return true;
    return false;
}

std::string unescapeXlsx(std::string_view s) {
    if (s.find("_x") == std::string_view::npos)
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (escapePatternAt(s, i)) {
            unsigned code = 0;
            std::from_chars(s.data() + i + 2, s.data() + i + 6, code, 16);
            const bool usable = code < 0xD800 || code > 0xDFFF; // NUL too: the writer escapes it
            appendUtf8(out, usable ? static_cast<char32_t>(code) : U'\uFFFD');
            i += 6;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace tw::sheet
