// The "Special BOM": a BOM sheet's designators spread over a fixed number of columns, a part kind
// taking as many rows as its designators need.

#include "bom/bom_report.h"
#include "command/context.h"
#include "command/questions.h"
#include "common/a1.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/shown_text.h"
#include "format/format_bom.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/bom_sheet.h"

namespace tw {
namespace {

constexpr const char* kSheetName = "Special BOM";
constexpr std::uint32_t kNoDesignatorFill = sheet::rgb(255, 100, 100);
constexpr std::size_t kFirstDesignatorCol = 5;

// The host's confirmation prompts stay off while sheets are deleted and written, whatever happens.
class AlertsOff final {
public:
    explicit AlertsOff(sheet::SheetApp& xl) : m_xl(xl) { m_xl.displayAlerts = false; }
    ~AlertsOff() { m_xl.displayAlerts = true; }
    AlertsOff(const AlertsOff&) = delete;
    AlertsOff& operator=(const AlertsOff&) = delete;

private:
    sheet::SheetApp& m_xl;
};

bool workbookConfirmed(Context& ctx) {
    if (ctx.excel.workbookCount() > 1)
        return !askYesNo(ctx.dialogs, question::kChooseWorkbook);
    return askYesNo(ctx.dialogs, question::kConfirmWorkbook);
}

// W from the input box; a non-number keeps the earlier answer. Error when out of range.
std::size_t askRefDesColumns(Context& ctx) {
    const std::string answer = askInput(ctx.dialogs, question::kRefDesColumns);
    if (const auto w = inputTo16(answer))
        ctx.state.RefDesColumns = *w;
    const std::int16_t w = ctx.state.RefDesColumns;
    const Question& q = *findQuestion(question::kRefDesColumns);
    if (w < q.least || w > q.most)
        throw Error(QT_TRANSLATE_NOOP("tw", "参数设置错误!        "));
    return static_cast<std::size_t>(w);
}

void deleteEarlierPrintableSheets(sheet::Workbook& book) {
    while (sheet::Worksheet* old = book.findSheet(kSheetName))
        book.deleteSheet(book.indexOf(*old));
}

// One part kind from row r on; the rows it took.
std::size_t writePartKind(sheet::Worksheet& ws, std::size_t r, const BomSheetRow& part, std::size_t w) {
    bom::writeBomNumber(ws, r, 4, part.quantity);
    const std::size_t n = part.designators.size();
    for (std::size_t c = 0; c < n; ++c) {
        const std::size_t row = r + c / w;
        if (c % w == 0) {
            bom::writeBomNumber(ws, row, 1, part.number);
            bom::writeBomText(ws, row, 2, part.value);
            bom::writeBomText(ws, row, 3, part.decal);
        }
        bom::writeBomText(ws, row, kFirstDesignatorCol + c % w, Value(part.designators[c]));
    }
    const std::size_t k = (n + w - 1) / w;
    if (k > 1)
        for (const std::size_t col : {std::size_t{4}, std::size_t{1}, std::size_t{2}, std::size_t{3}})
            ws.merge({{r, col}, {r + k - 1, col}});
    return k;
}

void writeHeader(sheet::Worksheet& ws, std::size_t lastCol) {
    bom::writeReportTitles(ws);
    ws.merge({{1, kFirstDesignatorCol}, {1, lastCol}});
}

void markRowsWithoutDesignators(sheet::Worksheet& ws, std::size_t lastRow, std::size_t lastCol) {
    for (std::size_t r = 1; r <= lastRow; ++r) {
        if (!ws.value(r, kFirstDesignatorCol).isEmpty())
            continue;
        auto row = ws.range(r, 1, r, lastCol);
        row.setBold(true);
        row.setFill(kNoDesignatorFill);
    }
}

} // namespace

void FormatBOM(Context& ctx) {
    if (!ctx.excel.running())
        throw Error(QT_TRANSLATE_NOOP("tw", "请打开需要处理的Excel格式BOM清单"));
    ctx.state.XlApp = &ctx.excel;
    if (!workbookConfirmed(ctx))
        throw Cancelled();
    sheet::Workbook* book = ctx.excel.activeWorkbook();
    if (!book || book->sheetCount() == 0)
        throw Error(QT_TRANSLATE_NOOP("tw", "当前为空白工作薄"));
    const std::size_t w = askRefDesColumns(ctx);

    const AlertsOff alerts(ctx.excel);
    deleteEarlierPrintableSheets(*book);
    book->activate(1);
    const sheet::Worksheet& input = book->sheet(1);
    if (!input.usedRange())
        throw Error(
            QT_TRANSLATE_NOOP("tw", "当前为空白工作表")); // the prompts are back on before it is shown
    const std::vector<BomSheetRow> parts = readBomSheet(input, BomSheetEnd::FilledRunFromA1);
    ctx.state.PartCount = Value(parts.size() + 1);

    book->addSheet(1);
    book->renameSheet(1, kSheetName);
    sheet::Worksheet& ws = book->sheet(1);
    const std::size_t lastCol = kFirstDesignatorCol + w - 1;
    ws.range(1, 1, kMaxRows, lastCol).setNumberFormat("@");
    std::size_t r = 2;
    for (const auto& part : parts)
        r += writePartKind(ws, r, part, w);
    writeHeader(ws, lastCol);
    bom::formatReportColumns(ws);
    book->activate(1);

    const std::size_t lastRow = r - 1;
    ctx.state.PartCount = Value(lastRow);
    markRowsWithoutDesignators(ws, lastRow, lastCol);
    auto table = ws.range(1, 1, lastRow, lastCol);
    table.setBorders();
    table.borderAround();
    sheet::setUpPrinting(*book, ws);
}

} // namespace tw
