/*
 * Fills row 1 of a PADS component sheet with bold, coloured titles, and puts the columns common to
 * the PADS readers into one table row per call.
 */
#include "sources/pads_attach.h"

#include "command/component_columns.h"
#include "command/design_parts.h"
#include "common/value.h"
#include "hosts/sheet/worksheet.h"

namespace tw {

void writePadsTitles(sheet::Worksheet& ws, std::size_t columns) {
    std::vector<Value> cells;
    // Columns count from 1 and the title array from 0, so columns must not exceed the array's
    // length.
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
    // An absent value becomes "NC"; one that is present but empty stays empty.
    table(r, kValue) = Value(part.value.value_or("NC"));
    table(r, kDecal) = Value(part.decal);
    table(r, kQuantity) = Value("1");
    table(r, kDesignator) = Value(part.designator);
    table(r, kManufacturer) = Value(part.attribute("Manufacturer #1").value_or(""));
}

} // namespace tw
