#pragma once
// The columns of the component table (BomTable, WorkTable) the readers fill and the BOM building
// reads, by number from 1, and the PADS readers' title row over them.

#include <array>
#include <cstddef>
#include <string_view>

namespace tw::component_column {

inline constexpr std::size_t kNumber = 1;
inline constexpr std::size_t kValue = 2; // the netlist readers' Comment
inline constexpr std::size_t kDecal = 3; // the netlist readers' Footprint
inline constexpr std::size_t kQuantity = 4;
inline constexpr std::size_t kDesignator = 5;
inline constexpr std::size_t kManufacturer = 6; // PADS "Manufacturer #1"; the Change Report's Part Type
// PADS Layout only.
inline constexpr std::size_t kPins = 7;
inline constexpr std::size_t kLayer = 8;
inline constexpr std::size_t kOrientation = 9;
inline constexpr std::size_t kX = 10;
inline constexpr std::size_t kY = 11;
inline constexpr std::size_t kSmd = 12;
inline constexpr std::size_t kGlued = 13;
// Once the BOM building's value and decal rules ran: "Yes" where they changed the row.
inline constexpr std::size_t kValueChanged = 7;
inline constexpr std::size_t kDecalChanged = 8;

inline constexpr std::size_t kLogicColumns = kManufacturer; // what PADS Logic writes to its sheet
inline constexpr std::size_t kLayoutColumns = kGlued;
inline constexpr std::size_t kBomColumns = kDecalChanged; // what the BOM building keeps

// The PADS readers' title row: column c is titled kPadsTitles[c - 1].
inline constexpr std::array<std::string_view, kLayoutColumns> kPadsTitles = {
    "No.",     "Value", "PartDecal", "Qty", "RefDes", "Manufacturer #1", "Pins", "layer",
    "Orient.", "X",     "Y",         "SMD", "Glued"};

} // namespace tw::component_column
