#pragma once
// The steps of 转换 in their order, so that the benchmark times the very steps the command runs.

#include <cstddef>

namespace tw {
struct Context;
class Table;
} // namespace tw

namespace tw::bom {

// The reader's workbook, checked to have the three sheets the BOM needs; Error otherwise.
void checkBomWorkbook(Context& ctx);
// The decal and value rules and the change flags over the rows of BomTable.
void normaliseBom(Context& ctx);

// Where a table keeps the two change flags.
struct ChangeFlagColumns {
    std::size_t valueChanged;
    std::size_t decalChanged;
};
// The decal rules on column 3 and the value rules on column 2 (reading the designator of column 5)
// of rows 1 to rows; each flag is "Yes" where its rules applied, else empty text.
void normaliseRows(Table& bom, std::size_t rows, ChangeFlagColumns flags);

// The "Change Report" on sheet 3 and the text format of sheet 1.
void writeChangeSheets(Context& ctx);
// After the classification: BomTable cleared, the sheets named, the report formatted, XlApp let go.
void finishBomWorkbook(Context& ctx);

} // namespace tw::bom
