#include "sources/line_fields.h"

namespace tw {
namespace {

std::size_t firstBlank(std::string_view s) noexcept {
    return s.find_first_of(kBlanks);
}
std::size_t lastBlank(std::string_view s) noexcept {
    return s.find_last_of(kBlanks);
}

} // namespace

bool contains(std::string_view line, std::string_view what) noexcept {
    return line.find(what) != std::string_view::npos;
}

std::size_t firstPosition(std::string_view line, char c) noexcept {
    const std::size_t i = line.find(c);
    return i == std::string_view::npos ? 0 : i + 1;
}

std::string_view textBeforeFirstSpace(std::string_view line) noexcept {
    const std::size_t i = firstBlank(line);
    return i == std::string_view::npos ? std::string_view() : line.substr(0, i);
}

std::string_view textAfterLastSpace(std::string_view line) noexcept {
    const std::size_t i = lastBlank(line);
    return i == std::string_view::npos ? line : line.substr(i + 1);
}

std::string_view textBetweenFirstAndLastSpace(std::string_view line) noexcept {
    const std::size_t a = firstBlank(line);
    const std::size_t b = lastBlank(line);
    if (a == std::string_view::npos || a == b)
        return {};
    return line.substr(a + 1, b - a - 1);
}

std::string_view textBeforeFirstComma(std::string_view line) noexcept {
    const std::size_t i = line.find(',');
    return i == std::string_view::npos ? std::string_view() : line.substr(0, i);
}

std::string_view textAfterFirstComma(std::string_view line) noexcept {
    const std::size_t i = line.find(',');
    return i == std::string_view::npos ? line : line.substr(i + 1);
}

std::string_view textAfterLastComma(std::string_view line) noexcept {
    const std::size_t i = line.rfind(',');
    return i == std::string_view::npos ? line : line.substr(i + 1);
}

std::string_view textFromLastSpaceToFirstComma(std::string_view line) noexcept {
    const std::size_t comma = line.find(',');
    const std::size_t blank = lastBlank(line);
    const std::size_t from = blank == std::string_view::npos ? 0 : blank + 1;
    if (comma == std::string_view::npos || comma < from)
        return {};
    return line.substr(from, comma - from);
}

std::string_view textFromFirstSpaceToFirstComma(std::string_view line) noexcept {
    const std::size_t comma = line.find(',');
    const std::size_t blank = firstBlank(line);
    const std::size_t from = blank == std::string_view::npos ? 0 : blank + 1;
    if (comma == std::string_view::npos || comma < from)
        return {};
    return line.substr(from, comma - from);
}

std::string_view textBeforeFirst(std::string_view line, char c) noexcept {
    return line.substr(0, line.find(c));
}

std::string_view textAfterFirst(std::string_view line, char c) noexcept {
    const std::size_t i = line.find(c);
    return i == std::string_view::npos ? std::string_view() : line.substr(i + 1);
}

std::string_view textBeforeLastDot(std::string_view line) noexcept {
    const std::size_t i = line.rfind('.');
    return i == std::string_view::npos ? std::string_view() : line.substr(0, i);
}

std::string_view textFrom(std::string_view line, std::string_view marker) noexcept {
    const std::size_t i = line.find(marker);
    return i == std::string_view::npos ? std::string_view() : line.substr(i);
}

std::string_view unquoted(std::string_view field) noexcept {
    const std::string_view t = trimBlanks(field);
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'')
        return t.substr(1, t.size() - 2);
    return field;
}

std::vector<std::string> designatorList(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const auto isSeparator = [](char c) { return isBlank(c) || c == ','; };
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        const std::size_t b = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        if (i > b)
            out.emplace_back(unquoted(text.substr(b, i - b)));
    }
    return out;
}

RawComponent refFootprintValue(std::string_view line, std::string_view (*valueRule)(std::string_view),
                               const char* noComma, std::vector<std::string>& warnings) {
    const bool hasComma = contains(line, ",");
    const std::string fields = std::string(line) + (hasComma ? "" : ",");
    RawComponent p{std::string(textBeforeFirstSpace(fields)),
                   std::string(textFromLastSpaceToFirstComma(fields)), std::string(valueRule(fields))};
    if (!hasComma)
        warnings.push_back(noComma);
    if (p.designator.empty())
        warnings.push_back("components without a designator");
    return p;
}

} // namespace tw
