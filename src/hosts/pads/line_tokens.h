#pragma once
// Whitespace-separated fields of a design line, with where each one sits, and in-place field
// replacement that keeps the line's columns when the new text fits.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::pads {

struct Field {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view text;
};

std::vector<Field> splitFields(std::string_view line);
std::vector<std::string_view> fieldTexts(std::string_view line);

// Replaces field `index` of line. A field padded on its right (left-justified) keeps its left
// edge, one padded on its left (right-aligned) its right edge; when the text does not fit, one
// space separates it from its neighbours.
std::string replaceField(std::string_view line, std::size_t index, std::string_view text);

std::optional<double> toNumber(std::string_view s);
std::optional<long long> toInteger(std::string_view s);
bool isNumber(std::string_view s);

// A number as the file writes it: angles with three decimals, BASIC units as whole numbers,
// other lengths in their shortest form.
std::string fixed3(double v);
std::string wholeNumber(double v);
std::string shortNumber(double v);

// "Name" quoted when it holds a space, as PADS writes attribute names in value blocks.
std::string attributeLine(std::string_view name, std::string_view value, bool alwaysQuote);
// Splits an attribute line into name and value: a quoted name, or the text before the first
// space; the value is the rest after one separating space (none may follow a quoted name), kept
// verbatim. Views into line.
std::pair<std::string_view, std::string_view> splitAttributeLine(std::string_view line);

bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace tw::pads
