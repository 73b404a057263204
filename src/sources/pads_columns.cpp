#include "sources/pads_columns.h"

#include "common/number_text.h"
#include "common/value.h"
#include "hosts/sheet/worksheet.h"
#include "layouts/component_columns.h"
#include "layouts/design_parts.h"

#include <charconv>
#include <string>

namespace tw {
namespace {

// Format(x, "0.000").
std::string threeDecimals(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

} // namespace

void writePadsTitles(sheet::Worksheet& ws, std::size_t columns) {
    std::vector<Value> cells;
    for (std::size_t c = 1; c <= columns; ++c)
        cells.emplace_back(std::string(component_column::kPadsTitles[c - 1]));
    auto row = ws.range(1, 1, 1, columns);
    row.setList(cells);
    row.setBold(true);
    row.setFontSize(15);
    row.setFill(sheet::rgb(254, 160, 144));
}

void writeCommonColumns(Table& table, std::size_t r, const DesignPart& part) {
    using namespace component_column;
    table(r, kNumber) = Value(r);
    table(r, kValue) = Value(part.value.value_or("NC"));
    table(r, kDecal) = Value(part.decal);
    table(r, kQuantity) = Value("1");
    table(r, kDesignator) = Value(part.designator);
    table(r, kManufacturer) = Value(part.attribute("Manufacturer #1").value_or(""));
}

void writeLayoutColumns(Table& table, std::size_t r, const DesignPart& p, bool mirrorBottom) {
    using namespace component_column;
    writeCommonColumns(table, r, p);
    const std::string x = threeDecimals(p.x);
    table(r, kPins) = Value(p.pins);
    table(r, kLayer) = Value(p.layer);
    table(r, kOrientation) = Value(p.orientation);
    // The bottom side is the last copper layer, whatever the board names it.
    table(r, kX) = mirrorBottom && p.layerNumber != 1 ? Value(-parsePlainDecimal(x).value_or(0)) : Value(x);
    table(r, kY) = Value(threeDecimals(p.y));
    table(r, kSmd) = Value(p.smd ? "Yes" : "No");
    table(r, kGlued) = Value(p.glued ? "Yes" : "No");
}

} // namespace tw
