#include "bom/bom_build.h"
#include "bom/bom_report.h"
#include "bom/change_report.h"
#include "bom/convert_steps.h"
#include "bom/value_rules.h"
#include "command/context.h"
#include "common/a1.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "layouts/component_columns.h"

#include <algorithm>

namespace tw::bom {
namespace {

using namespace component_column;

// BomTable in the columns the BOM building keeps, whatever the reader left: room for the two
// change flags, and nothing past them (the Layout reader's placement columns were its report's).
Table& bomTableOf(ToolState& st) {
    if (!st.BomTable.isArray())
        st.BomTable = Value(Table(0, kBomColumns));
    Table& t = st.BomTable.table();
    t.setColumns(kBomColumns);
    return t;
}

std::size_t lastRowOf(const ToolState& st) {
    return static_cast<std::size_t>(std::max<long long>(st.CurRow, 1));
}

} // namespace

void checkBomWorkbook(Context& ctx) {
    if (!ctx.readerBook)
        throw Error(QT_TRANSLATE_NOOP("tw", "没有可生成BOM的工作簿"));
    const sheet::Workbook& book = *ctx.readerBook;
    if (book.sheetCount() < 3)
        throw HostError(fillIn(shown::kTooFewSheets, {book.name(), std::to_string(book.sheetCount())}));
}

void normaliseBom(Context& ctx) {
    Table& bom = bomTableOf(ctx.state);
    normaliseRows(bom, std::min(partCount(ctx.state), bom.rows()), {kValueChanged, kDecalChanged});
}

void normaliseRows(Table& bom, std::size_t rows, ChangeFlagColumns flags) {
    for (std::size_t r = 1; r <= rows; ++r) {
        bom(r, flags.valueChanged) = Value(std::string());
        bom(r, flags.decalChanged) = Value(std::string());
        if (const Value& decal = bom(r, kDecal); decal.isText())
            if (auto next = normaliseDecal(decal.text())) {
                bom(r, kDecal) = Value(std::move(*next));
                bom(r, flags.decalChanged) = Value("Yes");
            }
        if (const Value& value = bom(r, kValue); value.isText())
            if (auto next = normaliseValue(value.text(), bom(r, kDesignator).toText())) {
                bom(r, kValue) = Value(std::move(*next));
                bom(r, flags.valueChanged) = Value("Yes");
            }
    }
}

void writeChangeSheets(Context& ctx) {
    const std::size_t lastRow = lastRowOf(ctx.state);
    writeChangeReport(ctx.readerBook->sheet(3), bomTableOf(ctx.state), lastRow);
    ctx.readerBook->sheet(1).range(rangeTo("A1", "E", lastRow)).setNumberFormat("@");
}

void finishBomWorkbook(Context& ctx) {
    sheet::Workbook& book = *ctx.readerBook;
    ctx.state.BomTable = Value();
    book.renameSheet(1, "BOM Report");
    book.renameSheet(2, "List Report");
    book.renameSheet(3, "Change Report");
    formatBomReport(book.sheet(1));
    formatListSheet(book.sheet(2));
    formatListSheet(book.sheet(3));
    for (std::size_t i = 1; i <= 3; ++i)
        sheet::setUpPrinting(book, book.sheet(i));
    ctx.excel.enableEvents = false;
    book.activate(1);
    ctx.excel.screenUpdating = true;
    ctx.state.XlApp = nullptr;
}

} // namespace tw::bom

namespace tw {

void 转换(Context& ctx) {
    bom::checkBomWorkbook(ctx);
    // The Layout reader's text lengths served its placement report; the BOM reads none of them.
    ctx.state.PartArray = Value();
    bom::normaliseBom(ctx);
    bom::writeChangeSheets(ctx);
    bom::classifyTakingBomTable(ctx);
    ctx.platform.progress("parts built into the BOM", partCount(ctx.state));
    bom::finishBomWorkbook(ctx);
}

} // namespace tw
