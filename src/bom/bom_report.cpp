#include "bom/bom_report.h"

#include "common/a1.h"
#include "common/number_text.h"
#include "hosts/sheet/worksheet.h"

#include <optional>

namespace tw::bom {
namespace {

constexpr std::size_t kDesignatorColumn = 5;

} // namespace

void writeBomText(sheet::Worksheet& ws, std::size_t row, std::size_t col, const Value& v) {
    if (!v.isEmpty() && !ws.format(row, col).isText())
        ws.cell(row, col).setNumberFormat("@");
    ws.setValue(row, col, v);
}

void writeBomNumber(sheet::Worksheet& ws, std::size_t row, std::size_t col, const Value& v) {
    std::optional<double> n;
    if (v.isNumber())
        n = v.number();
    else if (v.isText())
        n = parsePlainDecimal(v.text());
    if (n) {
        if (ws.format(row, col).isText())
            ws.cell(row, col).setNumberFormat("General");
        ws.storeValue(row, col, Value(*n));
        return;
    }
    writeBomText(ws, row, col, v); // a quantity such as "2 pcs" stays as it was written
}

void writeReportTitles(sheet::Worksheet& ws) {
    ws.range("A1:E1").setList({"No", "Value", "Decal", "QTY", "Name"});
    auto titles = ws.range("A1:E1");
    titles.setBold(true);
    titles.setFill(kReportTitleFill);
}

std::vector<std::string> designatorPieces(const std::string& designators) {
    std::vector<std::string> pieces;
    std::string_view rest(designators);
    while (rest.size() > kMaxCellText) {
        std::size_t cut = rest.rfind(',', kMaxCellText);
        std::size_t next = cut + 1;
        if (cut == std::string_view::npos || cut == 0) {
            // One designator longer than a cell: cut it where a character begins.
            cut = kMaxCellText;
            while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
                --cut;
            next = cut;
        }
        pieces.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(next);
    }
    pieces.emplace_back(rest);
    return pieces;
}

ClassSection writeClassSection(sheet::Worksheet& ws, std::size_t classRow, std::string_view name,
                               double quantity, const std::vector<Group>& groups) {
    writeBomText(ws, classRow, 1, Value(std::string(name)));
    ws.cell(classRow, 1).setBold(true);
    ws.range(classRow, 1, classRow, 5).setFill(kClassRowFill);
    writeBomNumber(ws, classRow, 4, Value(quantity));
    ws.cell(classRow, 4).setBold(true);
    ClassSection out{classRow + 1, {}};
    std::size_t& row = out.nextRow;
    for (std::size_t g = 1; g <= groups.size(); ++g) {
        const Group& x = groups[g - 1];
        const auto pieces = designatorPieces(x.designators);
        if (pieces.size() > 1)
            out.continued.push_back(g);
        for (std::size_t p = 0; p < pieces.size(); ++p, ++row) {
            writeBomNumber(ws, row, 1, Value(g));
            writeBomText(ws, row, 2, Value(x.value));
            writeBomText(ws, row, 3, Value(x.decal));
            if (p == 0)
                writeBomNumber(ws, row, 4, Value(x.quantity));
            writeBomText(ws, row, 5, Value(pieces[p]));
        }
    }
    return out;
}

void formatReportColumns(sheet::Worksheet& ws) {
    constexpr double widths[] = {10, 15, 15, 5, 25};
    for (std::size_t c = 1; c <= 5; ++c)
        ws.setColumnWidth(c, widths[c - 1]);
    // In a row made tall by a wrapped cell, every cell's text starts on its first line, so that a
    // value prints beside its first designators.
    ws.changeFormat(ws.all().ref(), [](sheet::CellFormat& f) {
        f.fontSize = 9;
        f.wrap = true;
        f.vertical = sheet::VAlign::Top;
    });
    if (const auto used = ws.usedRange())
        ws.range(*used).autoFitColumns();
    // The fit would make a long designator list one line as wide as 255 characters, off the page
    // of its values: capped, such a list wraps within the column.
    if (ws.columnWidth(kDesignatorColumn) > kDesignatorWidthCap)
        ws.setColumnWidth(kDesignatorColumn, kDesignatorWidthCap);
    ws.range("A1:E1").autoFilter();
}

void formatListSheet(sheet::Worksheet& ws) {
    std::size_t lastCol = 0;
    for (std::size_t c = 1; c <= ws.storedCols(1); ++c)
        if (!ws.value(1, c).isEmpty())
            lastCol = c;
    if (lastCol == 0)
        return;
    const RangeRef table{{1, 1}, {ws.lastFilledRow(1), lastCol}};
    ws.autoFitColumns(table);
    for (std::size_t c = 1; c <= lastCol; ++c)
        if (ws.columnWidth(c) > kListWidthCap)
            ws.setColumnWidth(c, kListWidthCap);
    // One pass over a list that may hold a million rows.
    ws.changeFormat(table, [](sheet::CellFormat& f) {
        f.wrap = true;
        f.vertical = sheet::VAlign::Top;
        f.top = f.bottom = f.left = f.right = sheet::Line::Thin;
    });
    ws.range(table).borderAround();
}

void formatBomReport(sheet::Worksheet& ws) {
    formatReportColumns(ws);
    // The report is one block from A1 (titles, then sections without gaps) out to column E, so its
    // region is known without growing it cell by cell.
    auto block = ws.range(rangeTo("A1", "E", ws.lastFilledRow(1)));
    block.setBorders();
    block.borderAround();
}

} // namespace tw::bom
