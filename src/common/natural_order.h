#pragma once
// Designators and values in the order an engineer counts them: "R2" before "R10".

#include <string_view>

namespace tw {

// Below zero, zero or above as a sorts before, with or after b: runs of digits compare as numbers
// (leading zeros aside), the rest byte by byte without ASCII case. Zero for texts that differ only
// in case or leading zeros, so a sort can keep their own order.
int naturalCompare(std::string_view a, std::string_view b);

// A strict order for sorting: naturalCompare, then the plain bytes where it finds no difference.
bool naturalLess(std::string_view a, std::string_view b);

} // namespace tw
