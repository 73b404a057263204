#include "bom/value_rules.h"

#include "common/number_text.h"
#include "common/utf8.h"

#include <algorithm>

namespace tw::bom {
namespace {

bool startsWithDigit(std::string_view v) {
    return !v.empty() && v.front() >= '0' && v.front() <= '9';
}

// Bytes of the UTF-8 character that starts with lead; a stray byte counts as one character.
std::size_t charLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Where the last character whose upper case is letter begins, in bytes of v. Upper case goes
// character by character, so the head keeps the value's own bytes.
std::optional<std::size_t> lastUpperOccurrence(std::string_view v, char32_t letter) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < v.size();) {
        const std::size_t len = std::min(charLength(static_cast<unsigned char>(v[i])), v.size() - i);
        const std::u32string c = decodeUtf8(v.substr(i, len));
        if (c.size() == 1 && upperChar(c.front()) == letter)
            found = i;
        i += c.size() == 1 ? len : 1;
    }
    return found;
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The value goes on after the letter at `at` as a unit does: with nothing, "F", or no ASCII letter
// or digit (a space, "/", a Chinese character).
bool endsLikeUnit(std::string_view v, std::size_t at) {
    const std::size_t after = at + charLength(static_cast<unsigned char>(v[at]));
    if (after >= v.size())
        return true;
    const char next = v[after];
    return next == 'F' || next == 'f' || !isAsciiAlnum(next);
}

std::optional<std::string> applyRule(const ValueRule& rule, const std::string& v,
                                     std::string_view designator) {
    if (!startsWithDigit(v))
        return std::nullopt;
    const auto at = lastUpperOccurrence(v, rule.letter.front());
    if (!at || (rule.unitLetter && !endsLikeUnit(v, *at)))
        return std::nullopt;
    const std::string head = v.substr(0, *at);
    switch (rule.action) {
    case ValueAction::TextOfHead:
        if (upperCase(designator).find('N') != std::string::npos)
            return std::nullopt;
        return "'" + head;
    case ValueAction::HeadThenR:
        return head + "R";
    case ValueAction::CapacitorCode: {
        const auto h = parsePlainDecimal(head);
        if (!h || *h > rule.maxHead)
            return std::nullopt;
        const auto code = capacitorCode(*h, rule.scale);
        if (!code)
            return std::nullopt;
        return "'" + *code;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> normaliseDecal(std::string_view decal) {
    for (const DecalRule& rule : kDecalRules)
        if (decal.find(rule.key) != std::string_view::npos)
            return std::string(rule.decal);
    return std::nullopt;
}

std::optional<std::string> normaliseValue(std::string_view value, std::string_view designator) {
    std::string v(value);
    bool changed = false;
    for (const ValueRule& rule : kValueRules) {
        if (auto next = applyRule(rule, v, designator)) {
            v = std::move(*next);
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return v;
}

std::optional<std::string> capacitorCode(double head, double scale) {
    const std::string x = formatNumber(head * scale);
    // A fraction or an exponent would put its point or letter into the code.
    if (x.empty() || x.front() == '0' ||
        !std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::size_t firstZero = x.find('0');
    if (firstZero == std::string::npos)
        return std::nullopt;
    const std::string lead = x.substr(0, firstZero);
    const std::size_t p = x.rfind('0') + 1;
    std::string code = lead.size() == 1 ? lead + "0" + std::to_string(p - 1) : lead + std::to_string(p - 1);
    if (code.size() < 3)
        code.insert(0, 3 - code.size(), '0');
    return code;
}

} // namespace tw::bom
