#pragma once
// Stand-in for the shared BOM-sheet reader until it lands beside the commands; same names and
// behaviour, removed then.

#include "common/value.h"

#include <cstddef>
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

// A..E from row 2 down to the end the caller names.
std::vector<BomSheetRow> readBomSheet(const sheet::Worksheet& ws, BomSheetEnd end);

// Split after appending one ","; the last empty piece dropped; pieces untrimmed.
std::vector<std::string> splitDesignators(std::string_view text);

} // namespace tw
