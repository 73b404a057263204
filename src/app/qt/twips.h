#pragma once
// The window's layout is given in twips: 1440 to an inch, 15 to a pixel at 96 dpi.

#include <QRect>
#include <QtMath>

namespace tw::qt {

constexpr int kTwipsPerInch = 1440;

inline int twipsToPixels(int twips, double dpi) {
    return qRound(twips * dpi / kTwipsPerInch);
}

// A rectangle given as left, top, width, height in twips.
inline QRect twipsRect(int left, int top, int width, int height, double dpi) {
    return {twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
            twipsToPixels(height, dpi)};
}

} // namespace tw::qt
