#include "format/bom_sheet_rows.h"

#include "hosts/sheet/worksheet.h"

namespace tw::format {

std::vector<BomSheetRow> readBomSheetRows(const sheet::Worksheet& ws) {
    std::vector<BomSheetRow> rows;
    for (std::size_t r = 2; r <= ws.storedRows() && !ws.value(r, 1).isEmpty(); ++r) {
        BomSheetRow row{
            r, ws.value(r, 1), ws.value(r, 2), ws.value(r, 3), ws.value(r, 4), ws.value(r, 5).toText(), {}};
        row.designators = splitDesignators(row.designatorText);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> splitDesignators(std::string_view list) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= list.size(); ++i)
        if (i == list.size() || list[i] == ',') {
            out.emplace_back(list.substr(from, i - from));
            from = i + 1;
        }
    return out;
}

} // namespace tw::format
