#include "command/context.h"
#include "common/a1.h"
#include "compare/compare.h"
#include "compare/compare_sheet.h"
#include "compare/comparison.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/sheet_app.h"

#include <algorithm>

namespace tw {
namespace {

using namespace compare;

void writeHeader(sheet::Worksheet& ws, std::size_t lastRow) {
    auto head = ws.range(1, 1, 1, kLastColumn);
    head.setBold(true);
    head.setFontSize(9);
    head.setFill(kHeaderFill);
    ws.range(1, 1, lastRow, kLastColumn).autoFilter();
    ws.range(1, 1, kMaxRows, kLastColumn).setNumberFormat("@");
    head.setList({"No.", "xls序号", "xls封装", "xls参数", "", "PCB序号", "PCB封装", "PCB参数"});
}

void writePlaced(sheet::Worksheet& ws, const std::vector<BlockRow>& design,
                 const std::vector<std::size_t>& placed) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i] != Comparison::kNone)
            writeRow(ws, i + 2, kDesignColumn, design[placed[i]]);
    }
}

} // namespace

void CompareExcel(Context& ctx) {
    sheet::Workbook& book = compareWorkbook(ctx);
    sheet::Worksheet& ws = book.sheet(2);
    const std::vector<BlockRow> bom = readBlock(ws, kBomColumn);
    const std::vector<BlockRow> design = readBlock(ws, kDesignColumn);
    const std::size_t lastRow = 1 + std::max(bom.size(), design.size());
    // Ordinals stop at the longer block: rows appended below it get none.
    for (std::size_t r = 2; r <= lastRow; ++r)
        ws.setValue(r, kNumberColumn, Value(r - 1));

    const Comparison c = compareBlocks(bom, design);
    writeHeader(ws, std::max(lastRow, c.placed.size() + 1));
    // Both blocks are rewritten without any fill an earlier run left.
    if (lastRow >= 2)
        ws.range(2, kBomColumn, lastRow, kLastColumn).deleteShiftUp();
    writeBlock(ws, kBomColumn, bom);
    writePlaced(ws, design, c.placed);
    for (const Mark& m : c.marks)
        ws.cell(m.row, m.column).setFill(kMismatch);
    ws.all().autoFitColumns();
    sheet::setUpPrinting(book, ws);
    book.activate(2);
    ctx.dialogs.notify(closingMessage(c));
}

} // namespace tw
