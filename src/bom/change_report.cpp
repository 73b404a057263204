#include "bom/change_report.h"

#include "common/a1.h"
#include "common/value.h"
#include "hosts/sheet/worksheet.h"
#include "layouts/component_columns.h"

#include <algorithm>

namespace tw::bom {

void writeChangeReport(sheet::Worksheet& ws, const Table& bom, std::size_t lastRow) {
    ws.range(rangeTo("A1", "F", lastRow)).setNumberFormat("@");
    const std::size_t cols = std::min(bom.cols(), component_column::kBomColumns);
    for (std::size_t r = 1; r <= bom.rows(); ++r)
        for (std::size_t c = 1; c <= cols; ++c)
            ws.setValue(r + 1, c, bom(r, c));
    ws.range("A1:H1").setList(
        {"No.", "Value", "PartDecal", "Qty", "RefDes", "Part Type", "V-Change", "D-Change"});
    auto titles = ws.range("A1:H1");
    titles.setBold(true);
    titles.setFontSize(15);
    titles.setFill(kChangeTitleFill);
    ws.range(rangeTo("A1", "H", lastRow)).autoFilter();
}

} // namespace tw::bom
