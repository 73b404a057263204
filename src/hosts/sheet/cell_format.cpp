#include "hosts/sheet/cell_format.h"

namespace tw::sheet {

std::size_t CellFormatHash::operator()(const CellFormat& f) const noexcept {
    std::size_t h = std::hash<std::string>{}(f.numberFormat);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(f.bold);
    mix(std::hash<double>{}(f.fontSize));
    mix(f.fontColor);
    mix(f.fill ? *f.fill + 1 : 0);
    mix(f.wrap);
    mix(static_cast<std::size_t>(f.top) | static_cast<std::size_t>(f.bottom) << 2 |
        static_cast<std::size_t>(f.left) << 4 | static_cast<std::size_t>(f.right) << 6 |
        static_cast<std::size_t>(f.vertical) << 8);
    return h;
}

} // namespace tw::sheet
