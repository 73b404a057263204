#include "sources/pads_attach.h"

#include "hosts/sheet/worksheet.h"

namespace tw {

void writePadsTitles(sheet::Worksheet& ws, const std::vector<std::string>& titles) {
    std::vector<Value> cells(titles.begin(), titles.end());
    auto row = ws.range(1, 1, 1, titles.size());
    row.setList(cells);
    row.setBold(true);
    row.setFontSize(15);
    row.setFill(sheet::rgb(254, 160, 144));
}

} // namespace tw
