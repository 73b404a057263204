#pragma once
// A1 addresses: "B7", "A1:E12", "$C$3", columns "A".."XFD".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

inline constexpr std::size_t kMaxRows = 1048576;
inline constexpr std::size_t kMaxCols = 16384;
// The longest text a cell holds, as Excel counts it: in UTF-16 units of the text itself, not of
// the escapes a file stores it with. A text of that many UTF-8 bytes always fits.
inline constexpr std::size_t kMaxCellText = 32767;

// A UTF-8 text's length against kMaxCellText: a character past U+FFFF takes two units.
constexpr std::size_t cellTextLength(std::string_view utf8) noexcept {
    std::size_t units = 0;
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        units += (b & 0xC0) != 0x80 ? 1 : 0;
        units += b >= 0xF0 ? 1 : 0; // the lead byte of a four-byte character
    }
    return units;
}

struct CellRef {
    std::size_t row = 1;
    std::size_t col = 1;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

struct RangeRef {
    CellRef first;
    CellRef last;
    std::size_t rows() const noexcept { return last.row - first.row + 1; }
    std::size_t cols() const noexcept { return last.col - first.col + 1; }
    friend bool operator==(const RangeRef&, const RangeRef&) = default;
};

std::string columnLetters(std::size_t col);
std::optional<std::size_t> columnNumber(std::string_view letters); // either case
std::optional<CellRef> parseCell(std::string_view a1);
// "A1:E5", "E5:A1" (normalised), "B3" (one cell). Nothing for anything else or outside the sheet.
std::optional<RangeRef> parseRange(std::string_view a1);
std::string cellAddress(CellRef c);
std::string rangeAddress(const RangeRef& r);
// A range whose end row depends on the data: "A1:E" + row.
std::string rangeTo(std::string_view from, std::string_view toColumn, std::size_t toRow);

} // namespace tw
