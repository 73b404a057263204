#include "layouts/bom_sheet.h"

#include "common/blanks.h"
#include "common/number_text.h"
#include "hosts/sheet/worksheet.h"
#include "layouts/component_columns.h"

#include <algorithm>
#include <iterator>

namespace tw {
namespace {

// A merged cell of A ends the table at the merge's last row.
std::size_t lastRow(const sheet::Worksheet& ws, const ShownCells& cells, BomSheetEnd end) {
    using component_column::kNumber;
    if (end == BomSheetEnd::LastFilledInA) {
        const std::size_t last = ws.lastFilledRow(kNumber);
        return last == 0 ? 0 : cells.lastRowOfMerge(last, kNumber);
    }
    std::size_t r = 1;
    while (r < ws.storedRows() && !cells.value(r + 1, kNumber).isEmpty())
        ++r;
    return r;
}

// A row that carries on the designators of the group row before it: its own quantity cell is
// empty (under a merged quantity too), the rest shows the group's.
bool continues(const BomSheetRow& group, const sheet::Worksheet& ws, const ShownCells& cells, std::size_t r) {
    using namespace component_column;
    // Create BOM writes the number as text where the text format reaches, as a number below it.
    const bool numbered = group.number.isNumber() ||
                          (group.number.isText() && parsePlainDecimal(group.number.text()).has_value());
    return numbered && ws.value(r, kQuantity).isEmpty() && cells.value(r, kNumber) == group.number &&
           cells.value(r, kValue) == group.value && cells.value(r, kDecal) == group.decal;
}

} // namespace

const std::vector<ShownCells::Span>& ShownCells::column(std::size_t col) const {
    const auto found = m_columns.find(col);
    if (found != m_columns.end())
        return found->second;
    std::vector<Span> spans;
    for (const auto& m : m_ws.merges())
        if (m.first.col <= col && col <= m.last.col)
            spans.push_back({m.first.row, m.last.row, m.first.row, m.first.col});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    return m_columns.emplace(col, std::move(spans)).first->second;
}

const ShownCells::Span* ShownCells::spanAt(std::size_t row, std::size_t col) const {
    const auto& spans = column(col);
    // Merges do not overlap: only the last one starting at or above the row can hold it.
    const auto it = std::upper_bound(spans.begin(), spans.end(), row,
                                     [](std::size_t r, const Span& s) { return r < s.first; });
    return it != spans.begin() && row <= std::prev(it)->last ? &*std::prev(it) : nullptr;
}

Value ShownCells::value(std::size_t row, std::size_t col) const {
    const Span* s = spanAt(row, col);
    return s ? m_ws.value(s->topRow, s->leftCol) : m_ws.value(row, col);
}

std::size_t ShownCells::lastRowOfMerge(std::size_t row, std::size_t col) const {
    const Span* s = spanAt(row, col);
    return s ? s->last : row;
}

std::vector<BomSheetRow> readBomSheet(const sheet::Worksheet& ws, BomSheetEnd end) {
    using namespace component_column;
    const ShownCells cells(ws);
    std::vector<BomSheetRow> rows;
    const std::size_t last = lastRow(ws, cells, end);
    for (std::size_t r = 2; r <= last; ++r) {
        std::string designators = cells.value(r, kDesignator).toText();
        if (!rows.empty() && continues(rows.back(), ws, cells, r)) {
            BomSheetRow& group = rows.back();
            group.designatorText += "," + designators;
            for (auto& d : splitDesignators(designators))
                group.designators.push_back(std::move(d));
            ++group.sheetRows;
            continue;
        }
        std::vector<std::string> split = splitDesignators(designators);
        rows.push_back({r, cells.value(r, kNumber), cells.value(r, kValue), cells.value(r, kDecal),
                        cells.value(r, kQuantity), std::move(designators), std::move(split)});
    }
    return rows;
}

std::vector<BomGroupRow> bomGroupRows(std::vector<BomSheetRow> rows) {
    std::vector<BomGroupRow> out;
    std::string className;
    for (BomSheetRow& row : rows) {
        const Value& n = row.number;
        if (!n.isNumber() && !(n.isText() && parsePlainDecimal(n.text()))) {
            className = n.toText();
            if (trimBlanks(className) == "Total:")
                break;
            continue;
        }
        out.push_back({className, std::move(row)});
    }
    return out;
}

std::vector<std::string> splitDesignators(std::string_view list) {
    // The list with one "," appended, cut at every ",", the last (empty) piece unused.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        if (comma == std::string_view::npos) {
            out.emplace_back(list.substr(from));
            return out;
        }
        out.emplace_back(list.substr(from, comma - from));
        from = comma + 1;
    }
}

} // namespace tw
