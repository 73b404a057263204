#pragma once
// The rows of a BOM sheet as Format BOM reads them: A number, B value, C decal, D quantity,
// E designators joined by ",".

#include "common/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::sheet {
class Worksheet;
}

namespace tw::format {

struct BomSheetRow {
    std::size_t row = 0;
    Value number, value, decal, quantity;
    std::string designatorText;
    std::vector<std::string> designators;
};

// Rows from 2 down to the last of the unbroken run of filled cells in A from A1; none when A2 is
// empty (the run would otherwise reach the sheet's last row).
std::vector<BomSheetRow> readBomSheetRows(const sheet::Worksheet& ws);

// Split after one "," is appended, the last empty piece dropped; pieces untrimmed; "" gives one
// empty designator.
std::vector<std::string> splitDesignators(std::string_view list);

} // namespace tw::format
