#include "catalogue/attach.h"

#include "bom/bom_report.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_location.h"
#include "catalogue/match.h"
#include "command/context.h"
#include "common/errors.h"
#include "common/utf8.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"

#include <array>

namespace tw::catalogue {
namespace {

constexpr const char* kBomReport = "BOM Report";

constexpr std::array<const char*, 12> kTitles = {"No",       "Value",           "Decal",        "QTY",
                                                 "Name",     "Part Number",     "Manufacturer", "MPN",
                                                 "Supplier", "Supplier Number", "Status",       "Note"};
constexpr std::size_t kNameColumn = 5, kStatusColumn = 11;

// Lines a person must decide: light yellow; a design that disagrees: light red.
constexpr std::uint32_t kUndecidedFill = sheet::rgb(255, 235, 156);
constexpr std::uint32_t kDisagreeFill = sheet::rgb(255, 199, 206);

const sheet::Worksheet& bomReportOf(sheet::Workbook& book) {
    const sheet::Worksheet& active = book.activeSheet();
    if (upperCase(active.name()) == upperCase(kBomReport))
        return active;
    if (const sheet::Worksheet* ws = book.findSheet(kBomReport))
        return *ws;
    throw Error(book.name() + ": no sheet \"BOM Report\" to attach part numbers to");
}

sheet::Worksheet& purchasingSheet(sheet::Workbook& book) {
    if (sheet::Worksheet* ws = book.findSheet(kPurchasingSheet)) {
        ws->all().deleteShiftUp();
        ws->clearAutoFilter();
        book.activate(book.indexOf(*ws));
        return *ws;
    }
    sheet::Worksheet& ws = book.addSheet(book.sheetCount() + 1);
    book.renameSheet(book.indexOf(ws), kPurchasingSheet);
    return ws;
}

// Writes a line's row, its designators going on in the rows below where one cell cannot hold them
// all; the row after it.
std::size_t writeLine(sheet::Worksheet& ws, std::size_t row, const BomLine& line, const LineMatch& m) {
    bom::writeBomNumber(ws, row, 1, line.number);
    bom::writeBomText(ws, row, 2, Value(line.value));
    bom::writeBomText(ws, row, 3, Value(line.decal));
    bom::writeBomNumber(ws, row, 4, line.quantity);
    const Part none;
    const Part& p = m.part ? *m.part : none;
    const std::string* texts[] = {&m.partNumber, &p.manufacturer, &p.mpn, &p.supplier, &p.supplierNumber};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        if (!texts[i]->empty())
            bom::writeBomText(ws, row, 6 + i, Value(*texts[i]));
    bom::writeBomText(ws, row, kStatusColumn, Value(std::string(outcomeText(m.outcome))));
    if (!m.note.empty())
        bom::writeBomText(ws, row, kStatusColumn + 1, Value(m.note));
    const auto pieces = bom::designatorPieces(line.designatorText);
    std::size_t next = row;
    for (const std::string& piece : pieces)
        bom::writeBomText(ws, next++, kNameColumn, Value(piece));
    if (pieces.empty())
        ++next;
    if (m.outcome != Outcome::Matched)
        ws.range(row, 1, next - 1, kTitles.size())
            .setFill(m.outcome == Outcome::Disagrees ? kDisagreeFill : kUndecidedFill);
    return next;
}

void count(AttachSummary& s, Outcome o) {
    switch (o) {
    case Outcome::Matched:
        ++s.matched;
        break;
    case Outcome::NoMatch:
        ++s.noMatch;
        break;
    case Outcome::SeveralMatches:
        ++s.several;
        break;
    case Outcome::FromDesign:
        ++s.fromDesign;
        break;
    case Outcome::Disagrees:
        ++s.disagree;
        break;
    }
}

pads::Document* designOf(Context& ctx) {
    if (pads::Document* board = pads::runningDesign(ctx.pads, pads::DesignKind::Board))
        return board;
    return pads::runningDesign(ctx.pads, pads::DesignKind::Schematic);
}

} // namespace

AttachSummary attachPartNumbers(Context& ctx, const AttachRequest& request) {
    sheet::Workbook* book = ctx.excel.running() ? ctx.excel.activeWorkbook() : nullptr;
    if (!book)
        throw Error("no BOM workbook is open to attach part numbers to");
    const sheet::Worksheet& report = bomReportOf(*book);
    const std::vector<BomLine> lines = bomLines(readBomSheet(report, BomSheetEnd::LastFilledInA));
    if (lines.empty())
        throw Error(book->name() + ", sheet \"" + report.name() +
                    "\": no BOM lines to match; nothing written");
    Catalogue catalogue = Catalogue::open(catalogueLocation(request.catalogue), OpenMode::Existing);

    std::vector<DesignPart> parts;
    if (pads::Document* doc = designOf(ctx))
        parts = designParts(*doc);
    const DesignNumbers design{&parts, request.partNumberAttributes.empty() ? defaultPartNumberAttributes()
                                                                            : request.partNumberAttributes};
    const std::vector<LineMatch> matches = matchLines(catalogue, lines, design);

    sheet::Worksheet& ws = purchasingSheet(*book);
    ws.range(1, 1, 1, kTitles.size()).setList(std::vector<Value>(kTitles.begin(), kTitles.end()));
    ws.range(1, 1, 1, kTitles.size()).setBold(true);
    ws.range(1, 1, 1, kTitles.size()).setFill(bom::kReportTitleFill);
    AttachSummary summary;
    summary.lines = lines.size();
    std::size_t row = 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        row = writeLine(ws, row, lines[i], matches[i]);
        count(summary, matches[i].outcome);
    }
    const RangeRef used{{1, 1}, {row - 1, kTitles.size()}};
    ws.range(used).autoFitColumns();
    if (ws.columnWidth(kNameColumn) > bom::kDesignatorWidthCap) {
        ws.cell(1, kNameColumn).entireColumn().setColumnWidth(bom::kDesignatorWidthCap);
        ws.range(2, kNameColumn, row - 1, kNameColumn).setWrap(true);
    }
    ws.setAutoFilter(RangeRef{{1, 1}, {1, kTitles.size()}});
    sheet::setUpPrinting(*book, ws);

    ctx.dialogs.notify("\"" + std::string(kPurchasingSheet) + "\": " + std::to_string(summary.lines) +
                       " lines of the BOM Report against the catalogue " + catalogue.name() + ": " +
                       std::to_string(summary.matched) + " matched, " + std::to_string(summary.noMatch) +
                       " no match, " + std::to_string(summary.several) + " several matches, " +
                       std::to_string(summary.fromDesign) + " from the design, " +
                       std::to_string(summary.disagree) + " disagreeing with the design");
    return summary;
}

} // namespace tw::catalogue
