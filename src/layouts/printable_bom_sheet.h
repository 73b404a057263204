#pragma once
// The "Special BOM" sheet read back as BOM rows: a part kind's number, value, decal and quantity
// in A to D (merged over its rows), its designators in E and the columns beside it that the
// "Name" header spans, row after row.

#include "layouts/bom_sheet.h"

#include <vector>

namespace tw {

// One row per part kind from row 2 down, the designators of all its rows in order; rows without
// designators (a class or total row) come through with none.
std::vector<BomSheetRow> readSpecialBomSheet(const sheet::Worksheet& ws);

} // namespace tw
