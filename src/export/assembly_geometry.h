#pragma once
// Where a part's pads lie: the box around the copper of its decal's pads. Its middle, turned and
// mirrored as the part is placed, is the part's centre for an assembly house, which places a part
// by its body and not by the decal's origin.

#include <vector>

namespace tw::pads {
struct DecalPad;
}

namespace tw::assembly {

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;
    double midX() const { return (left + right) / 2; }
    double midY() const { return (bottom + top) / 2; }
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// The box of the pads around the part's origin, in design units, for a part mirrored (on the
// bottom) or not and turned by orientation degrees as PADS gives them. A pad the decal gives no
// stack for is its terminal's point. Empty for a decal without pads.
Box padBox(const std::vector<pads::DecalPad>& pads, bool mirrored, double orientation);

} // namespace tw::assembly
