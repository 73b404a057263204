#pragma once
// Where a point given in a part's own frame lies on the board, and back. A part on the bottom
// is mirrored in X first, then turned the other way.

#include <cmath>
#include <numbers>
#include <utility>

namespace tw::pads {

inline std::pair<double, double> rotate(double x, double y, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
}

// The offset (x, y) from a part's origin, turned and mirrored as the part is placed.
inline std::pair<double, double> placeOffset(double x, double y, bool mirrored, double orientation) {
    return rotate(mirrored ? -x : x, y, mirrored ? -orientation : orientation);
}

// The inverse of placeOffset: turn back, then undo the mirror.
inline std::pair<double, double> unplaceOffset(double x, double y, bool mirrored, double orientation) {
    auto [ox, oy] = rotate(x, y, mirrored ? orientation : -orientation);
    return {mirrored ? -ox : ox, oy};
}

} // namespace tw::pads
