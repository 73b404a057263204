#pragma once
// The "Change Report" sheet: the component table after normalisation, with its change flags.

#include <cstddef>
#include <cstdint>

namespace tw {
class Table;
namespace sheet {
class Worksheet;
}
} // namespace tw

namespace tw::bom {

inline constexpr std::uint32_t kChangeTitleFill = 254 + 256u * 160 + 65536u * 144;

// Columns 1 to 8 of bom from A2, the titles in A1:H1, text format over A1:F(lastRow), the filter
// over A1:H(lastRow).
void writeChangeReport(sheet::Worksheet& ws, const Table& bom, std::size_t lastRow);

} // namespace tw::bom
