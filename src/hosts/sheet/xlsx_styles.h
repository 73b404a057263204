#pragma once
// The styles part of an .xlsx being read: its cell formats as the engine's CellFormat.

#include "hosts/sheet/cell_format.h"
#include "hosts/sheet/xlsx_package.h"

#include <vector>

namespace tw::sheet::xlsx_read {

// The cell formats (cellXfs) in file order; one plain format when the file has none.
std::vector<CellFormat> readStyles(Package& package, const Relationships& workbookRels);

} // namespace tw::sheet::xlsx_read
