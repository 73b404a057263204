#include "revisions/diff_sheets.h"

#include "bom/bom_report.h"
#include "common/a1.h"
#include "common/errors.h"
#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "revisions/revisions.h"

#include <algorithm>
#include <optional>

namespace tw::revisions {
namespace {

std::optional<std::uint32_t> fillOf(PartChangeKind kind) {
    switch (kind) {
    case PartChangeKind::Repeated:
        return std::nullopt;
    case PartChangeKind::Added:
        return kAddedFill;
    case PartChangeKind::Removed:
        return kRemovedFill;
    default:
        return kChangedFill;
    }
}

std::optional<std::uint32_t> fillOf(LineKind kind) {
    switch (kind) {
    case LineKind::Same:
        return std::nullopt;
    case LineKind::New:
        return kAddedFill;
    case LineKind::Gone:
        return kRemovedFill;
    case LineKind::Changed:
        return kChangedFill;
    }
    return std::nullopt;
}

void checkRows(std::size_t rows, const char* sheetName) {
    if (rows + 1 > kMaxRows)
        throw Error(std::string("the diff's \"") + sheetName + "\" would take " + std::to_string(rows) +
                    " rows below its titles, more than the " + std::to_string(kMaxRows - 1) +
                    " a sheet has; nothing written");
}

// Titles bold on the grey, the text columns given the text format whole, so that "0603" stays so.
void startSheet(sheet::Worksheet& ws, const std::vector<Value>& titles,
                const std::vector<std::size_t>& texts) {
    for (std::size_t c : texts)
        ws.range(1, c, kMaxRows, c).setNumberFormat("@");
    ws.range(1, 1, 1, titles.size()).setList(titles);
    auto head = ws.range(1, 1, 1, titles.size());
    head.setBold(true);
    head.setFill(kTitleFill);
}

void finishSheet(sheet::Worksheet& ws, std::size_t lastRow, std::size_t columns, const std::string& names) {
    ws.range(1, 1, std::max<std::size_t>(lastRow, 1), columns).autoFilter();
    ws.all().autoFitColumns();
    ws.setPageSetup(sheet::printSetup(names));
}

void writeChanges(sheet::Worksheet& ws, const Diff& diff, const std::string& names) {
    startSheet(ws,
               {"No.", "Change", "Designator", "Old value", "Old decal", "New value", "New decal", "Details"},
               {2, 3, 4, 5, 6, 7, 8});
    std::size_t row = 1;
    for (const PartChange& c : diff.parts.changes) {
        ++row;
        ws.storeValue(row, 1, Value(row - 1));
        const std::string* texts[] = {nullptr,     &c.designator, &c.oldValue, &c.oldDecal,
                                      &c.newValue, &c.newDecal,   &c.details};
        ws.setValue(row, 2, Value(std::string(kindText(c.kind))));
        for (std::size_t i = 1; i < std::size(texts); ++i)
            if (!texts[i]->empty())
                ws.setValue(row, i + 2, Value(*texts[i]));
        if (const auto fill = fillOf(c.kind))
            ws.range(row, 1, row, 8).setFill(*fill);
    }
    finishSheet(ws, row, 8, names);
}

struct LinePieces {
    std::vector<std::string> in, out;
    std::size_t rows() const { return std::max(in.size(), out.size()); }
};

LinePieces piecesOf(const LineChange& l) {
    return {bom::designatorPieces(joinedDesignators(l.designatorsIn)),
            bom::designatorPieces(joinedDesignators(l.designatorsOut))};
}

void writeLines(sheet::Worksheet& ws, const Diff& diff, const std::vector<LinePieces>& pieces,
                const std::string& names) {
    std::vector<Value> titles = {"No.",     "Class",      "Value",          "Decal",          "Old qty",
                                 "New qty", "Difference", "Designators in", "Designators out"};
    if (diff.build) {
        titles.emplace_back("To order");
        titles.emplace_back("To return");
    }
    const std::size_t columns = titles.size();
    startSheet(ws, titles, {2, 3, 4, 8, 9});
    std::size_t row = 1;
    for (std::size_t i = 0; i < diff.lines.lines.size(); ++i) {
        const LineChange& l = diff.lines.lines[i];
        const LinePieces& p = pieces[i];
        const std::size_t first = row + 1;
        for (std::size_t k = 0; k < p.rows(); ++k) {
            ++row;
            // A list longer than a cell goes on in the rows below, which repeat the line's number,
            // class, value and decal and leave the quantities to its first row.
            ws.storeValue(row, 1, Value(i + 1));
            for (const auto& [c, text] :
                 {std::pair{std::size_t{2}, &l.className}, std::pair{std::size_t{3}, &l.value},
                  std::pair{std::size_t{4}, &l.decal}})
                if (!text->empty())
                    ws.setValue(row, c, Value(*text));
            if (k < p.in.size() && !p.in[k].empty())
                ws.setValue(row, 8, Value(p.in[k]));
            if (k < p.out.size() && !p.out[k].empty())
                ws.setValue(row, 9, Value(p.out[k]));
        }
        ws.storeValue(first, 5, Value(l.oldQuantity));
        ws.storeValue(first, 6, Value(l.newQuantity));
        ws.storeValue(first, 7, Value(l.difference()));
        if (diff.build) {
            const double delta = static_cast<double>(*diff.build) * l.difference();
            if (delta > 0)
                ws.storeValue(first, 10, Value(delta));
            if (delta < 0)
                ws.storeValue(first, 11, Value(-delta));
        }
        if (const auto fill = fillOf(l.kind))
            ws.range(first, 1, row, columns).setFill(*fill);
    }
    finishSheet(ws, row, columns, names);
}

} // namespace

sheet::Workbook& writeDiffWorkbook(sheet::SheetApp& app, const Diff& diff) {
    checkRows(diff.parts.changes.size(), kChangesSheet);
    std::vector<LinePieces> pieces;
    pieces.reserve(diff.lines.lines.size());
    std::size_t lineRows = 0;
    for (const LineChange& l : diff.lines.lines) {
        pieces.push_back(piecesOf(l));
        lineRows += pieces.back().rows();
    }
    checkRows(lineRows, kLinesSheet);

    const std::string names = diff.oldFile.filename().string() + " → " + diff.newFile.filename().string();
    sheet::Workbook& book = app.addWorkbook();
    book.renameSheet(1, kChangesSheet);
    book.renameSheet(2, kLinesSheet);
    while (book.sheetCount() > 2)
        book.deleteSheet(3);
    writeChanges(book.sheet(1), diff, names);
    writeLines(book.sheet(2), diff, pieces, names);
    book.activate(1);
    return book;
}

} // namespace tw::revisions
