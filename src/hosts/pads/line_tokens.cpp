#include "hosts/pads/line_tokens.h"

#include "common/blanks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tw::pads {
std::vector<Field> splitFields(std::string_view line) {
    std::vector<Field> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        const std::size_t b = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        out.push_back({b, i, line.substr(b, i - b)});
    }
    return out;
}

std::vector<std::string_view> fieldTexts(std::string_view line) {
    std::vector<std::string_view> out;
    for (const auto& f : splitFields(line))
        out.push_back(f.text);
    return out;
}

std::string replaceField(std::string_view line, std::size_t index, std::string_view text) {
    const auto fields = splitFields(line);
    if (index >= fields.size()) {
        std::string out(line);
        if (!out.empty() && !isBlank(out.back()))
            out += ' ';
        return out + std::string(text);
    }
    const Field& f = fields[index];
    const bool last = index + 1 == fields.size();
    const std::size_t prevEnd = index == 0 ? 0 : fields[index - 1].end;
    const std::size_t nextBegin = last ? line.size() : fields[index + 1].begin;
    const std::size_t minLead = index == 0 ? 0 : 1;
    const std::size_t minTrail = last ? 0 : 1;
    long lead = static_cast<long>(f.begin - prevEnd);
    long trail = static_cast<long>(nextBegin - f.end);
    const long grow = static_cast<long>(text.size()) - static_cast<long>(f.text.size());
    if (lead > 1) {
        // Right-aligned in its column: the right edge stays, unless the text is too long.
        lead = std::max(lead - grow, static_cast<long>(minLead));
    } else if (!last) {
        trail = std::max(trail - grow, static_cast<long>(minTrail));
    }
    std::string out(line.substr(0, prevEnd));
    out.append(static_cast<std::size_t>(lead), ' ');
    out += text;
    if (last) {
        out += line.substr(f.end);
    } else {
        out.append(static_cast<std::size_t>(trail), ' ');
        out += line.substr(nextBegin);
    }
    return out;
}

std::optional<double> toNumber(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    if (s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> toInteger(std::string_view s) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

bool isNumber(std::string_view s) {
    return toNumber(s).has_value();
}

std::string fixed3(double v) {
    if (std::fabs(v) < 0.0005)
        v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

std::string wholeNumber(double v) {
    return std::to_string(std::llround(v));
}

std::string shortNumber(double v) {
    const double r = std::round(v * 1e6) / 1e6; // no binary noise from unit conversions
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, r == 0 ? 0.0 : r, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

std::string attributeLine(std::string_view name, std::string_view value, bool alwaysQuote) {
    const bool quote = alwaysQuote || name.find(' ') != std::string_view::npos;
    std::string out = quote ? "\"" + std::string(name) + "\"" : std::string(name);
    return out + " " + std::string(value);
}

std::pair<std::string_view, std::string_view> splitAttributeLine(std::string_view line) {
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos)
            return {line.substr(1), {}};
        // Tolerant writers put the value right after the closing quote.
        const std::size_t valueBegin =
            close + 1 < line.size() && line[close + 1] == ' ' ? close + 2 : close + 1;
        return {line.substr(1, close - 1), line.substr(valueBegin)};
    }
    const std::size_t nameEnd = std::min(line.find(' '), line.size());
    return {line.substr(0, nameEnd), nameEnd < line.size() ? line.substr(nameEnd + 1) : std::string_view()};
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace tw::pads
