// The special BOM of the open PADS Layout board: List Report, Change Report and a BOM Report split
// by side or by mount type.

#include "app/context.h"
#include "bom/bom_report.h"
#include "bom/convert_steps.h"
#include "common/a1.h"
#include "common/errors.h"
#include "format/format_bom.h"
#include "format/format_questions.h"
#include "format/layout_classes.h"
#include "format/section_report.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/layout_rows.h"
#include "sources/pads_attach.h"
#include "sources/placement_report.h"
#include "sources/reader_run.h"

namespace tw {
namespace {

constexpr std::size_t kListCols = 13;
constexpr std::size_t kChangeCols = 15;
// Columns count from 1: the two change columns follow the 13 of the List Report and end at column
// O.
constexpr std::size_t kVChangeCol = 14;
constexpr std::size_t kDChangeCol = 15;

const std::vector<std::string>& listTitles() {
    static const std::vector<std::string> titles = {"No.",       "Value", "PartDecal", "Qty",     "RefDes",
                                                    "Part Type", "Pins",  "layer",     "Orient.", "X",
                                                    "Y",         "SMD",   "Glued"};
    return titles;
}

// "NO" for a No, empty for a Yes.
Value noAnswer(Context& ctx, const char* id, const std::string& text) {
    return ctx.dialogs.message(id, text, "Tallowin", Buttons::YesNo) == Answer::No ? Value("NO") : Value();
}

// A Yes is stored as an empty value, so an empty answer selects the split by layer and keeps the
// class headings.
bool isNo(const Value& v) {
    return v.isText() && v.text() == "NO";
}

// Gives one row per component in the document's order. CurRow rises after each row, so with 3
// components it ends at 4, which is also the last sheet row once the titles have taken row 1.
Table specialTable(Context& ctx, pads::Document& doc) {
    ToolState& st = ctx.state;
    const bool mirror = mirrorsBottom(st.MirrorAnswer);
    Table t(doc.componentCount(), kChangeCols);
    st.CurRow = 1;
    for (std::size_t i = 0; i < doc.componentCount(); ++i) {
        pads::Component& c = doc.component(i);
        st.CurComp = &c;
        const auto r = static_cast<std::size_t>(st.CurRow);
        fillLayoutRow(t, r, doc, c, mirror);
        // Set after fillLayoutRow, so that the class is what stays in the column titled "Part
        // Type"; it is empty text when no rule holds.
        t(r, 6) = Value(format::layoutClass(c.name()));
        ++st.CurRow;
    }
    return t;
}

// A report sheet: text format first, then the table, the titles and the filter.
void writeReportSheet(sheet::Worksheet& ws, const Table& t, std::size_t cols, std::size_t lastRow,
                      const std::vector<std::string>& titles, std::string_view textTo) {
    // The format has to be there before the values: a decal such as "0603" written into a general
    // cell would become the number 603.
    ws.range(rangeTo("A1", textTo, lastRow)).setNumberFormat("@");
    // The table is 15 columns wide, but the List Report shows 13 of them, so the values are cut to
    // the width of the target range.
    Table block(t.rows(), cols);
    for (std::size_t r = 1; r <= t.rows(); ++r)
        for (std::size_t c = 1; c <= cols; ++c)
            block(r, c) = t(r, c);
    ws.range("A2").resize(t.rows(), cols).setValues(block);
    writePadsTitles(ws, titles);
    ws.range(1, 1, lastRow, cols).autoFilter();
}

// The commands address sheets 1 and 3 by number, so a smaller workbook is refused before either is
// touched.
sheet::Workbook& activeBook(Context& ctx) {
    sheet::Workbook* book = ctx.excel.activeWorkbook();
    if (!book || book->sheetCount() < 3)
        throw HostError("特殊BOM需要3张工作表的工作簿");
    return *book;
}

// Reads the Change Report back from sheet 3, so the split works on the cells as they stand there.
// PartCount is the number of data rows: 12 gives A2 to O13. A count that is no number or not above
// zero gives an empty table.
Table changeReportRows(Context& ctx) {
    const std::size_t n = ctx.state.PartCount.isNumber() && ctx.state.PartCount.number() > 0
                              ? static_cast<std::size_t>(ctx.state.PartCount.number())
                              : 0;
    if (n == 0)
        return Table(0, kChangeCols);
    return activeBook(ctx).sheet(3).range(rangeTo("A2", "O", n + 1)).values();
}

void splitReport(Context& ctx, const format::SplitParams& split) {
    const Table source = changeReportRows(ctx);
    format::writeSectionReport(activeBook(ctx).sheet(1), format::buildSectionReport(source, split));
    ctx.state.ClassDict.reset();
}

} // namespace

void fenceng(Context& ctx) {
    splitReport(ctx, format::kByLayer);
}

void fentype(Context& ctx) {
    splitReport(ctx, format::kByMountType);
}

// Finds the class headings by their fill: row 1 is the header, row 2 the section heading and row 3
// the first class heading, so B3 supplies the colour to look for.
void shuchu(Context& ctx) {
    sheet::Worksheet& ws = activeBook(ctx).sheet(1);
    const auto reference = ws.format(3, 2).fill;
    // A report without a class row at 3 has nothing to remove; an unfilled B3 must not take every
    // group row with it.
    if (!reference)
        return;
    // Goes upwards because a deletion moves the rows below it, and those are already tested; going
    // down, the row that moved into the gap would be skipped.
    for (std::size_t i = ws.lastFilledRow(1); i >= 3; --i)
        if (ws.format(i, 5).fill == reference)
            ws.range(i, 1, i, 5).entireRow().deleteShiftUp();
}

// The order matters: the BOM Report is built from sheet 3, so the Change Report must be written
// first, and shuchu looks for fills that the split has just put on sheet 1.
void LayoutFormatBOM(Context& ctx) {
    ToolState& st = ctx.state;
    pads::Document* doc = attachDesignWithParts(ctx, pads::DesignKind::Board);
    if (!doc)
        throw Cancelled(); // its message is shown; no workbook is made
    st.SplitByLayer =
        noAnswer(ctx, format::question::kSplitByLayer, "选择:是-按Part Layer输出\n选择:否-按SMT OR DIP输出");
    st.KeepPartType = noAnswer(ctx, format::question::kKeepPartType, "是否在Excel中保留Part Type");

    Table table = specialTable(ctx, *doc);
    const auto lastRow = static_cast<std::size_t>(st.CurRow);
    sheet::Worksheet& list = newReaderSheet(ctx);
    // Written before normaliseRows works on the same table, so the List Report shows the rows as
    // they were read.
    writeReportSheet(list, table, kListCols, lastRow, listTitles(), "F");

    bom::normaliseRows(table, table.rows(), {kVChangeCol, kDChangeCol});
    std::vector<std::string> titles = listTitles();
    titles.insert(titles.end(), {"V-Change", "D-Change"});
    writeReportSheet(ctx.readerBook->sheet(3), table, kChangeCols, lastRow, titles, "O");
    // The table is moved away here; later steps get the rows from BomTable or from sheet 3.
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
