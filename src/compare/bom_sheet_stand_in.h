#pragma once
// Stand-in for the shared BOM-sheet reader until it lands in the command layer; same names.

#include "common/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw {
namespace sheet {
class Worksheet;
}

struct BomSheetRow {
    std::size_t row = 0;
    Value number, value, decal, quantity;
    std::string designatorText;
    std::vector<std::string> designators;
};

enum class BomSheetEnd { FilledRunFromA1, LastFilledInA };

// Rows A..E from row 2 down to the end the caller names.
std::vector<BomSheetRow> readBomSheet(const sheet::Worksheet& ws, BomSheetEnd end);

// "C1,C2," pieces as they stand: split after appending one ",", the last empty piece dropped.
std::vector<std::string> splitDesignators(std::string_view text);

} // namespace tw
