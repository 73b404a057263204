#include "common/csv_text.h"

#include <algorithm>

namespace tw {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the text after its leading "+" or "-" could be a formula: after the signs and spaces
// an operand begins (a name, a reference, a function, a bracket, a string), or a number that an
// operator follows, or a number after more than the one sign ("--5"). A signed number ("-12",
// "+5%"), a number with a unit after it ("5V", "40~+85C"), a character no operand starts with
// ("+/-5%") and nothing at all are no formula.
bool formulaAfterSign(std::string_view text) {
    const std::size_t start = text.find_first_not_of("+- ");
    if (start == std::string_view::npos)
        return false;
    if (!isDigit(text[start]) && text[start] != '.')
        return std::string_view("/*^&<>,;:%!?~|)]}`").find(text[start]) == std::string_view::npos;
    std::size_t i = start;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.'))
        ++i;
    if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (text[j] == '+' || text[j] == '-')
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            i = j;
            while (i < text.size() && isDigit(text[i]))
                ++i;
        }
    }
    while (i < text.size() && text[i] == '%')
        ++i;
    if (i == text.size())
        return start > 1;
    return std::string_view("+-*/^&=<>:(),; \"").find(text[i]) != std::string_view::npos;
}

} // namespace

std::string withoutNul(std::string_view text) {
    std::string out(text);
    std::erase(out, '\0');
    return out;
}

std::string spreadsheetText(std::string_view text) {
    std::string out = withoutNul(text);
    if (out.empty())
        return out;
    const char first = out.front();
    const bool formula = first == '=' || first == '@' || first == '\t' || first == '\r' || first == '\n' ||
                         ((first == '+' || first == '-') && formulaAfterSign(out));
    return formula ? "'" + out : out;
}

std::string csvField(std::string_view raw, char separator) {
    const std::string text = spreadsheetText(raw);
    if (text.find_first_of(std::string("\"\r\n") + separator) == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace tw
