#pragma once
// Numbers read from and written to text, always in the C locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A number in its shortest general display form, up to 15 significant digits ("1", "-12.5", "1E+20").
std::string formatNumber(double n);

// The whole text as a plain decimal number: optional surrounding spaces, optional sign, digits with
// an optional decimal point, an optional exponent. Nothing else reads as a number.
std::optional<double> parsePlainDecimal(std::string_view text);

// The leading numeric part of a text; 0 when there is none ("12abc" is 12, "" and "x" are 0).
double leadingNumber(std::string_view text);

// An input-box answer for a 16-bit field: surrounding spaces ignored, halves rounded to even;
// nothing when it is not a number or lies outside -32768..32767.
std::optional<std::int16_t> inputTo16(std::string_view answer);

} // namespace tw
