#pragma once
// The steps of 转换 in their order, so that the benchmark times the very steps the command runs.

namespace tw {
struct Context;
}

namespace tw::bom {

// The reader's workbook, checked to have the three sheets the BOM needs; Error otherwise.
void checkBomWorkbook(Context& ctx);
// The decal and value rules and the change flags over the rows of BomTable.
void normaliseBom(Context& ctx);
// The "Change Report" on sheet 3 and the text format of sheet 1.
void writeChangeSheets(Context& ctx);
// After the classification: BomTable cleared, the sheets named, the report formatted, XlApp let go.
void finishBomWorkbook(Context& ctx);

} // namespace tw::bom
