#include "layouts/printable_bom_sheet.h"

#include "hosts/sheet/worksheet.h"
#include "layouts/component_columns.h"

#include <algorithm>
#include <map>

namespace tw {

std::vector<BomSheetRow> readSpecialBomSheet(const sheet::Worksheet& ws) {
    using namespace component_column;
    // The designator columns are those the "Name" header is merged across.
    std::size_t lastCol = kDesignator;
    std::map<std::size_t, std::size_t> kindRows; // first row -> last row of a merged part kind
    for (const RangeRef& m : ws.merges()) {
        if (m.first.row == 1 && m.first.col == kDesignator)
            lastCol = std::max(lastCol, m.last.col);
        if (m.first.col == kNumber && m.first.row >= 2)
            kindRows[m.first.row] = m.last.row;
    }
    std::size_t lastRow = 1;
    for (std::size_t r = 2; r <= ws.storedRows(); ++r)
        for (std::size_t c = 1; c <= std::min(lastCol, ws.storedCols(r)); ++c)
            if (!ws.value(r, c).isEmpty())
                lastRow = r;

    std::vector<BomSheetRow> rows;
    for (std::size_t r = 2; r <= lastRow;) {
        const auto merged = kindRows.find(r);
        const std::size_t last = merged != kindRows.end() ? std::max(merged->second, r) : r;
        BomSheetRow row{
            r,  ws.value(r, kNumber), ws.value(r, kValue), ws.value(r, kDecal), ws.value(r, kQuantity), {},
            {}, last - r + 1};
        for (std::size_t rr = r; rr <= last; ++rr)
            for (std::size_t c = kDesignator; c <= lastCol; ++c)
                if (const Value& v = ws.value(rr, c); !v.isEmpty())
                    row.designators.push_back(v.toText());
        for (const auto& d : row.designators)
            row.designatorText += (row.designatorText.empty() ? "" : ",") + d;
        rows.push_back(std::move(row));
        r = last + 1;
    }
    return rows;
}

} // namespace tw
