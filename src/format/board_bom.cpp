// The board BOM of the open PADS Layout board: List Report, Change Report and a BOM Report split
// by side or by mount type.

#include "bom/bom_report.h"
#include "bom/convert_steps.h"
#include "command/context.h"
#include "command/host_attach.h"
#include "command/questions.h"
#include "common/a1.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "format/format_bom.h"
#include "format/layout_classes.h"
#include "format/section_report.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/component_columns.h"
#include "layouts/design_parts.h"
#include "sources/pads_columns.h"
#include "sources/placement_report.h"
#include "sources/reader_run.h"

namespace tw {
namespace {

using namespace component_column;

// Column 6 holds the class here; the change flags follow the Layout columns.
constexpr std::size_t kClass = kManufacturer;
constexpr std::size_t kVChange = kLayoutColumns + 1;
constexpr std::size_t kDChange = kLayoutColumns + 2;
constexpr std::size_t kChangeColumns = kDChange;

// The PADS title row with "Part Type" over the class, and the change flags' titles after it.
void writeTitles(sheet::Worksheet& ws, std::size_t columns) {
    writePadsTitles(ws, kLayoutColumns);
    ws.setValue(1, kClass, Value("Part Type"));
    const char* const flags[] = {"V-Change", "D-Change"};
    for (std::size_t c = kLayoutColumns + 1; c <= columns; ++c) {
        ws.setValue(1, c, Value(flags[c - kVChange]));
        ws.setFormat(1, c, ws.format(1, 1));
    }
}

bool isNo(const Value& v) {
    return v.isText() && v.text() == "NO";
}

Table boardTable(Context& ctx, pads::Document& doc) {
    ToolState& st = ctx.state;
    const bool mirror = mirrorsBottom(st.MirrorAnswer);
    const std::vector<DesignPart> parts = designParts(doc);
    Table t(parts.size(), kChangeColumns);
    st.CurRow = 1;
    for (const DesignPart& p : parts) {
        st.CurComp = p.component;
        const auto r = static_cast<std::size_t>(st.CurRow);
        writeLayoutColumns(t, r, p, mirror);
        t(r, kClass) = Value(format::layoutClass(p.designator));
        ++st.CurRow;
    }
    return t;
}

// A report sheet: text format first, then the table, the titles and the filter.
void writeReportSheet(sheet::Worksheet& ws, const Table& t, std::size_t cols, std::size_t lastRow,
                      std::string_view textTo) {
    ws.range(rangeTo("A1", textTo, lastRow)).setNumberFormat("@");
    Table block(t.rows(), cols);
    for (std::size_t r = 1; r <= t.rows(); ++r)
        for (std::size_t c = 1; c <= cols; ++c)
            block(r, c) = t(r, c);
    ws.range("A2").resize(t.rows(), cols).setValues(block);
    writeTitles(ws, cols);
    ws.range(1, 1, lastRow, cols).autoFilter();
}

sheet::Workbook& activeBook(Context& ctx) {
    sheet::Workbook* book = ctx.excel.activeWorkbook();
    if (!book || book->sheetCount() < 3)
        throw HostError(QT_TRANSLATE_NOOP("tw", "特殊BOM需要3张工作表的工作簿"));
    return *book;
}

Table changeReportRows(Context& ctx) {
    const std::size_t n = partCount(ctx.state);
    if (n == 0)
        return Table(0, kChangeColumns);
    return activeBook(ctx).sheet(3).range(rangeTo("A2", "O", n + 1)).values();
}

// The sides are copper layer 1 and the last copper layer, whatever the board names them ("Top Layer",
// "Bottom Layer"); the Change Report holds the names.
struct SideNames {
    std::string top = "Top", bottom = "Bottom";
};

SideNames boardSideNames(Context& ctx) {
    SideNames out;
    if (const pads::Document* doc = pads::runningDesign(ctx.pads, pads::DesignKind::Board)) {
        out.top = doc->layerName(1);
        out.bottom = doc->layerName(doc->bottomLayer());
    }
    return out;
}

void splitReport(Context& ctx, const format::SplitParams& split) {
    const Table source = changeReportRows(ctx);
    format::writeSectionReport(activeBook(ctx).sheet(1), format::buildSectionReport(source, split));
    ctx.state.ClassDict.reset();
}

} // namespace

void fenceng(Context& ctx) {
    const SideNames sides = boardSideNames(ctx);
    format::SplitParams split = format::kByLayer;
    split.first = sides.top;
    split.second = sides.bottom;
    splitReport(ctx, split);
}

void fentype(Context& ctx) {
    splitReport(ctx, format::kByMountType);
}

void shuchu(Context& ctx) {
    sheet::Worksheet& ws = activeBook(ctx).sheet(1);
    const auto reference = ws.format(3, 2).fill;
    // A report without a class row at 3 has nothing to remove; an unfilled B3 must not take every
    // group row with it.
    if (!reference)
        return;
    for (std::size_t i = ws.lastFilledRow(1); i >= 3; --i)
        if (ws.format(i, 5).fill == reference)
            ws.range(i, 1, i, 5).entireRow().deleteShiftUp();
}

void LayoutFormatBOM(Context& ctx) {
    ToolState& st = ctx.state;
    pads::Document* doc = attachDesignWithParts(ctx, pads::DesignKind::Board);
    if (!doc)
        throw Cancelled(); // its message is shown; no workbook is made
    const bool byLayer = askYesNo(ctx.dialogs, question::kSplitByLayer);
    st.SplitByLayer = byLayer ? Value() : Value("NO");
    st.KeepPartType = askYesNo(ctx.dialogs, question::kKeepPartType) ? Value() : Value("NO");

    Table table = boardTable(ctx, *doc);
    const auto lastRow = static_cast<std::size_t>(st.CurRow);
    sheet::Worksheet& list = newReaderSheet(ctx);
    ctx.readerBook->setSource(doc->path());
    writeReportSheet(list, table, kLayoutColumns, lastRow, "F");

    bom::normaliseRows(table, table.rows(), {kVChange, kDChange});
    writeReportSheet(ctx.readerBook->sheet(3), table, kChangeColumns, lastRow, "O");
    st.BomTable = Value(std::move(table));

    if (isNo(st.SplitByLayer))
        fentype(ctx);
    else
        fenceng(ctx);
    if (isNo(st.KeepPartType))
        shuchu(ctx);
    bom::finishBomWorkbook(ctx);
}

} // namespace tw
