#pragma once
// How a cell looks: what a workbook file records of it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tw::sheet {

// Colours packed as R + 256 G + 65536 B.
constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) {
    return r + 256u * g + 65536u * b;
}

enum class Line : std::uint8_t { None, Thin, Medium };

// Where a text stands in a cell taller than its lines; Excel's default is the bottom.
enum class VAlign : std::uint8_t { Bottom, Center, Top };

struct CellFormat {
    std::string numberFormat = "General";
    bool bold = false;
    double fontSize = 11;
    std::uint32_t fontColor = 0;
    std::optional<std::uint32_t> fill;
    bool wrap = false;
    Line top = Line::None;
    Line bottom = Line::None;
    Line left = Line::None;
    Line right = Line::None;
    VAlign vertical = VAlign::Bottom;

    bool isText() const noexcept { return numberFormat == "@"; }
    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

struct CellFormatHash {
    std::size_t operator()(const CellFormat& f) const noexcept;
};

} // namespace tw::sheet
