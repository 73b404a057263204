/*
 * Runs a whole classification: it resets the work table and the total, writes the titles and
 * passes the classes of classOrder one by one to summariseClass, which writes each section below
 * the last. 分类统计 leaves BomTable in place, classifyTakingBomTable moves it out.
 */
#include "bom/bom_build.h"
#include "bom/bom_report.h"
#include "bom/class_summary.h"
#include "bom/class_tables.h"
#include "command/context.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"

namespace tw {

namespace {

void classify(Context& ctx, Value bomTable) {
    ToolState& st = ctx.state;
    sheet::Worksheet& ws = bom::reportSheet(ctx);
    ctx.excel.displayAlerts = false;

    st.WorkTable = bomTable.isArray() ? std::move(bomTable) : Value(Table());
    st.TotalQty = Value(0);

    ctx.readerBook->activate(1);
    bom::writeReportTitles(ws);
    const std::size_t parts = partCount(st);
    const int cols = st.RefDesColumns + 4;
    if (parts > 0 && cols > 0)
        ws.cell(1, 1).resize(parts, static_cast<std::size_t>(cols)).setNumberFormat("@");

    st.ClassDict = std::make_shared<Dictionary>();
    // Read after the titles are written, so that the first section starts below them.
    bom::ClassRun run{bom::PendingParts(st.WorkTable.table()), ws.lastFilledRow(1) + 1};
    const auto prefixes = run.pending.digitPrefixes();
    // The comparison is by text: a designator "2U5" has the prefix "2" and keeps round 2, while
    // "02U5" has "02" and keeps none.
    const auto hasRound = [&prefixes](int i) { return prefixes.count(std::to_string(i)) != 0; };
    for (const bom::ClassDef& c : bom::classOrder(st.PrefixMode, hasRound))
        bom::summariseClass(ctx, run, c.name, c.patterns);

    st.ClassDict.reset();
    ctx.excel.displayAlerts = true;
}

} // namespace

void 分类统计(Context& ctx) {
    classify(ctx, ctx.state.BomTable);
}

void bom::classifyTakingBomTable(Context& ctx) {
    // The parts are taken from WorkTable as they are classified: one table, not a copy of it.
    Value taken = std::move(ctx.state.BomTable);
    ctx.state.BomTable = Value();
    classify(ctx, std::move(taken));
}

} // namespace tw
