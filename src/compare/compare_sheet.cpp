#include "compare/compare_sheet.h"

#include "command/context.h"
#include "common/a1.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "compare/compare.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/bom_sheet.h"

#include <algorithm>
#include <string_view>

namespace tw::compare {

sheet::Workbook& compareWorkbook(Context& ctx) {
    if (!ctx.excel.running())
        throw Error(QT_TRANSLATE_NOOP("tw", "Excel没有运行,请先打开要对比的BOM工作簿!!!"));
    ctx.state.XlApp = &ctx.excel;
    sheet::Workbook* book = ctx.excel.activeWorkbook();
    if (!book)
        throw Error(QT_TRANSLATE_NOOP("tw", "Excel中没有打开的工作簿,请先打开要对比的BOM工作簿!!!"));
    if (book->sheetCount() == 0)
        throw Error(fillIn(shown::kNoFirstSheet, {book->name()}));
    // A sheet elsewhere already named so would stop the renaming after the sheet was emptied.
    const sheet::Worksheet* named = book->findSheet(kSheetName);
    if (named && book->indexOf(*named) != 2)
        throw Error(fillIn(shown::kCompareSheetTaken,
                           {book->name(), std::to_string(book->indexOf(*named)), std::string(kSheetName)}));
    return *book;
}

sheet::Worksheet& prepareCompareSheet(sheet::Workbook& book) {
    if (book.sheetCount() < 2) {
        book.addSheet(2);
        book.activate(1);
    }
    book.renameSheet(2, kSheetName);
    sheet::Worksheet& ws = book.sheet(2);
    ws.all().deleteShiftUp();
    ws.clearAutoFilter();
    ws.range(1, 1, kMaxRows, kLastColumn).setNumberFormat("@");
    return ws;
}

void writeRow(sheet::Worksheet& ws, std::size_t row, std::size_t column, const BlockRow& part) {
    ws.setValue(row, column + kDesignatorField, Value(part.designator));
    ws.setValue(row, column + kDecalField, Value(part.decal));
    ws.setValue(row, column + kValueField, Value(part.value));
}

void writeBlock(sheet::Worksheet& ws, std::size_t column, const std::vector<BlockRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        writeRow(ws, i + kFirstRow, column, rows[i]);
}

std::vector<BlockRow> readBlock(const sheet::Worksheet& ws, std::size_t column) {
    // A row whose designator is empty still counts when its decal or value is filled.
    std::size_t last = 1;
    for (std::size_t c = column; c < column + kFields; ++c)
        last = std::max(last, ws.lastFilledRow(c));
    std::vector<BlockRow> rows;
    rows.reserve(last - 1);
    for (std::size_t r = kFirstRow; r <= last; ++r)
        rows.push_back({ws.value(r, column + kDesignatorField).toText(),
                        ws.value(r, column + kDecalField).toText(),
                        ws.value(r, column + kValueField).toText()});
    return rows;
}

namespace {

// The rows the comparison leaves below the heading: every designator of either block once, and
// each repeat of a design designator appended after them.
std::size_t resultRows(const std::vector<BlockRow>& bom, const std::vector<BlockRow>& design) {
    // Views of the rows' own texts, sorted and unique: 16 bytes a row, no copies.
    const auto designators = [](const std::vector<BlockRow>& rows) {
        std::vector<std::string_view> out;
        out.reserve(rows.size());
        for (const BlockRow& r : rows)
            out.emplace_back(r.designator);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    const std::vector<std::string_view> designKeys = designators(design);
    std::size_t keys = designKeys.size();
    {
        const std::vector<std::string_view> bomKeys = designators(bom);
        std::size_t shared = 0;
        auto d = designKeys.begin();
        for (const std::string_view k : bomKeys) {
            d = std::lower_bound(d, designKeys.end(), k);
            shared += d != designKeys.end() && *d == k;
        }
        keys += bomKeys.size() - shared;
    }
    return keys + design.size() - designKeys.size();
}

} // namespace

void writeBlocks(Context& ctx, sheet::Workbook& book, sheet::Worksheet& compareSheet,
                 const std::vector<BlockRow>& design) {
    sheet::Worksheet& bom = book.sheet(1);
    const std::size_t lastA = bom.lastFilledRow(1);
    ctx.state.BomTable =
        lastA < 2 ? Value(Table(0, 5)) : Value(bom.range(rangeTo("A2", "E", lastA)).values());
    std::vector<BlockRow> rows;
    for (const BomSheetRow& row : readBomSheet(bom, BomSheetEnd::LastFilledInA)) {
        if (row.designatorText.empty())
            continue;
        for (const std::string& designator : row.designators)
            rows.push_back({designator, row.decal.toText(), row.value.toText()});
    }
    const std::size_t needed = std::max({rows.size(), design.size(), resultRows(rows, design)});
    if (needed > kMaxRows - 1)
        throw Error("the comparison would take " + std::to_string(needed) +
                    " rows below its heading, more than the " + std::to_string(kMaxRows - 1) +
                    " the sheet has; nothing compared");
    writeBlock(compareSheet, kDesignColumn, design);
    writeBlock(compareSheet, kBomColumn, rows);
}

void finishSources(Context& ctx, sheet::Worksheet& compareSheet) {
    compareSheet.all().autoFitColumns();
    CompareExcel(ctx);
}

} // namespace tw::compare
