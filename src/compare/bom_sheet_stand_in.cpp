#include "compare/bom_sheet_stand_in.h"

#include "hosts/sheet/worksheet.h"

namespace tw {

std::vector<BomSheetRow> readBomSheet(const sheet::Worksheet& ws, BomSheetEnd end) {
    std::size_t last = 1;
    if (end == BomSheetEnd::LastFilledInA)
        last = ws.lastFilledRow(1);
    else if (!ws.value(2, 1).isEmpty())
        last = ws.endDown(1, 1);
    std::vector<BomSheetRow> rows;
    for (std::size_t r = 2; r <= last; ++r) {
        BomSheetRow row{
            r, ws.value(r, 1), ws.value(r, 2), ws.value(r, 3), ws.value(r, 4), ws.value(r, 5).toText(), {}};
        row.designators = splitDesignators(row.designatorText);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> splitDesignators(std::string_view text) {
    // Every piece ends at a comma once one is appended; the empty rest after it is dropped.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ',') {
            out.emplace_back(text.substr(from, i - from));
            from = i + 1;
        }
    return out;
}

} // namespace tw
