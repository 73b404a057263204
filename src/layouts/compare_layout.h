#pragma once
// The Compare sheet's layout, shared by the comparison that writes it and Modify that reads it
// back: the BOM block in B:D, the design block in F:H, each row designator, decal, value, from
// row 2 down.

#include "hosts/sheet/cell_format.h"

#include <cstddef>
#include <cstdint>

namespace tw::compare {

inline constexpr const char* kSheetName = "Compare";
inline constexpr std::size_t kNumberColumn = 1; // A: the ordinals of the rows matched
inline constexpr std::size_t kBomColumn = 2;    // B
inline constexpr std::size_t kDesignColumn = 6; // F
inline constexpr std::size_t kLastColumn = 8;   // H
inline constexpr std::size_t kFirstRow = 2;

// A block's fields, as offsets from its first column.
inline constexpr std::size_t kDesignatorField = 0;
inline constexpr std::size_t kDecalField = 1;
inline constexpr std::size_t kValueField = 2;
inline constexpr std::size_t kFields = 3;

// Its fills: a row that differs, the title row. Revisions marks what went and its titles alike.
inline constexpr std::uint32_t kMismatch = sheet::rgb(255, 100, 100);
inline constexpr std::uint32_t kHeaderFill = sheet::rgb(220, 220, 220);

} // namespace tw::compare
