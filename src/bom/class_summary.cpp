#include "bom/class_summary.h"

#include "bom/bom_build.h"
#include "bom/bom_report.h"
#include "bom/class_tables.h"
#include "command/context.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/workbook.h"

namespace tw::bom {

sheet::Worksheet& reportSheet(Context& ctx) {
    if (!ctx.readerBook)
        throw Error(QT_TRANSLATE_NOOP("tw", "没有可生成BOM的工作簿"));
    return ctx.readerBook->sheet(1);
}

void summariseClass(Context& ctx, ClassRun& run, const std::string& FenLei,
                    const std::vector<std::string>& Like1) {
    ToolState& st = ctx.state;
    sheet::Worksheet& ws = reportSheet(ctx);
    if (!st.WorkTable.isArray())
        st.WorkTable = Value(Table());
    if (!st.ClassDict)
        st.ClassDict = std::make_shared<Dictionary>();

    ClassParts parts = run.pending.take(st.WorkTable.table(), Like1, *st.ClassDict);
    const double total = (st.TotalQty.isNumber() ? st.TotalQty.number() : 0) + parts.quantity;
    st.TotalQty = Value(total);
    st.GroupTable = groupTable(parts.groups);

    const bool isTotal = FenLei == kTotalClass;
    if (!isTotal && parts.quantity <= 0)
        return;
    const ClassSection section =
        writeClassSection(ws, run.nextRow, FenLei, isTotal ? total : parts.quantity, parts.groups);
    run.nextRow = section.nextRow;
    for (const std::size_t g : section.continued) {
        const Group& x = parts.groups[g - 1];
        ctx.dialogs.notify("BOM Report: the designators of " + FenLei + " group " + std::to_string(g) + " (" +
                           quoteForMessage(x.value) + ", " + quoteForMessage(x.decal) +
                           ") do not fit one cell; they go on in the rows below it");
    }
}

} // namespace tw::bom

namespace tw {

void LeiChuli(Context& ctx, const std::string& FenLei, const std::vector<std::string>& Like1) {
    sheet::Worksheet& ws = bom::reportSheet(ctx);
    const Table none;
    const Table& work = ctx.state.WorkTable.isArray() ? ctx.state.WorkTable.table() : none;
    bom::ClassRun run{bom::PendingParts(work), ws.lastFilledRow(1) + 1};
    bom::summariseClass(ctx, run, FenLei, Like1);
}

} // namespace tw
