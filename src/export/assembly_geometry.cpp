#include "export/assembly_geometry.h"

#include "hosts/pads/document.h"
#include "hosts/pads/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::assembly {
namespace {

void grow(Box& b, double x0, double y0, double x1, double y1) {
    if (b.empty) {
        b = {x0, y0, x1, y1, false};
        return;
    }
    b.left = std::min(b.left, x0), b.bottom = std::min(b.bottom, y0);
    b.right = std::max(b.right, x1), b.top = std::max(b.top, y1);
}

} // namespace

Box padBox(const std::vector<pads::DecalPad>& pads, bool mirrored, double orientation) {
    Box box;
    for (const pads::DecalPad& p : pads) {
        // Each shape is a rectangle of half-length hl along its angle and half-width hw across,
        // its corners rounded by r: a round pad all corner, an oval's ends half circles.
        double hl = 0, hw = 0, r = 0, angle = p.angle, offset = p.offset;
        const double w = std::max(0.0, p.width), len = std::max(0.0, p.length);
        switch (p.shape) {
        case pads::PadShape::Round:
        case pads::PadShape::Annulus:
            r = w / 2, angle = 0, offset = 0;
            break;
        case pads::PadShape::Square:
            r = std::clamp(p.corner, 0.0, w / 2), hl = hw = w / 2 - r, angle = 0, offset = 0;
            break;
        case pads::PadShape::Oval:
            r = w / 2, hl = std::max(0.0, len / 2 - r);
            break;
        case pads::PadShape::Rectangle:
            r = std::clamp(p.corner, 0.0, std::min(w, len) / 2), hl = len / 2 - r, hw = w / 2 - r;
            break;
        }
        const double a = angle * std::numbers::pi / 180;
        const double cx = p.x + std::cos(a) * offset, cy = p.y + std::sin(a) * offset;
        const auto [x, y] = pads::placeOffset(cx, cy, mirrored, orientation);
        // The shape's axis as placed: a direction, so turned and mirrored as an offset is.
        const auto [ux, uy] = pads::placeOffset(std::cos(a), std::sin(a), mirrored, orientation);
        const double ex = std::fabs(ux) * hl + std::fabs(uy) * hw + r;
        const double ey = std::fabs(uy) * hl + std::fabs(ux) * hw + r;
        grow(box, x - ex, y - ey, x + ex, y + ey);
    }
    return box;
}

} // namespace tw::assembly
