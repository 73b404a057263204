#pragma once
// The Compare sheet as the sources and the comparison share it; its layout is in
// command/compare_layout.h.

#include "hosts/sheet/cell_format.h"
#include "layouts/compare_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct Context;
namespace sheet {
class Workbook;
class Worksheet;
} // namespace sheet

namespace compare {

struct BlockRow {
    std::string designator;
    std::string decal;
    std::string value;
    friend bool operator==(const BlockRow&, const BlockRow&) = default;
};

// The active workbook with its BOM sheet, checked before anything changes; sets XlApp. Throws
// Error saying what is missing: the sheet host, a workbook, its first sheet.
sheet::Workbook& compareWorkbook(Context& ctx);

// Its second sheet (added after a lone first one) named "Compare", emptied, A:H text.
sheet::Worksheet& prepareCompareSheet(sheet::Workbook& book);

// One block row on sheet row `row`, in the columns from `column` on.
void writeRow(sheet::Worksheet& ws, std::size_t row, std::size_t column, const BlockRow& part);
// The block's rows from row 2, in the columns from `column` on.
void writeBlock(sheet::Worksheet& ws, std::size_t column, const std::vector<BlockRow>& rows);
// The block's rows from row 2 down to its last row with anything in it; none when it is empty.
std::vector<BlockRow> readBlock(const sheet::Worksheet& ws, std::size_t column);

// The BOM sheet's rows into BomTable, then both blocks: the design's rows and, one row per
// designator, the BOM's. Error, before either is written, when the comparison's rows would pass
// the sheet's last row.
void writeBlocks(Context& ctx, sheet::Workbook& book, sheet::Worksheet& compareSheet,
                 const std::vector<BlockRow>& design);

// The common end of the sources: widths fitted, then the comparison.
void finishSources(Context& ctx, sheet::Worksheet& compareSheet);

} // namespace compare
} // namespace tw
