#include "command/bom_sheet.h"

#include "command/component_columns.h"
#include "common/number_text.h"
#include "hosts/sheet/worksheet.h"

namespace tw {
namespace {

std::size_t lastRow(const sheet::Worksheet& ws, BomSheetEnd end) {
    if (end == BomSheetEnd::LastFilledInA)
        return ws.lastFilledRow(component_column::kNumber);
    std::size_t r = 1;
    while (r < ws.storedRows() && !ws.value(r + 1, component_column::kNumber).isEmpty())
        ++r;
    return r;
}

// A row that carries on the designators of the group row before it.
bool continues(const BomSheetRow& group, const sheet::Worksheet& ws, std::size_t r) {
    using namespace component_column;
    // Create BOM writes the number as text where the text format reaches, as a number below it.
    const bool numbered = group.number.isNumber() ||
                          (group.number.isText() && parsePlainDecimal(group.number.text()).has_value());
    return numbered && ws.value(r, kQuantity).isEmpty() && ws.value(r, kNumber) == group.number &&
           ws.value(r, kValue) == group.value && ws.value(r, kDecal) == group.decal;
}

} // namespace

std::vector<BomSheetRow> readBomSheet(const sheet::Worksheet& ws, BomSheetEnd end) {
    using namespace component_column;
    std::vector<BomSheetRow> rows;
    const std::size_t last = lastRow(ws, end);
    for (std::size_t r = 2; r <= last; ++r) {
        std::string designators = ws.value(r, kDesignator).toText();
        if (!rows.empty() && continues(rows.back(), ws, r)) {
            BomSheetRow& group = rows.back();
            group.designatorText += "," + designators;
            for (auto& d : splitDesignators(designators))
                group.designators.push_back(std::move(d));
            ++group.sheetRows;
            continue;
        }
        std::vector<std::string> split = splitDesignators(designators);
        rows.push_back({r, ws.value(r, kNumber), ws.value(r, kValue), ws.value(r, kDecal),
                        ws.value(r, kQuantity), std::move(designators), std::move(split)});
    }
    return rows;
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
