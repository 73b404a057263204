#pragma once
// The BOM building of Create BOM, run on the workbook the component reader made (ctx.readerBook).

#include <string>
#include <vector>

namespace tw {

struct Context;

// Normalises decals and values of BomTable, writes the "Change Report", has the classification
// write the "BOM Report", names and formats the three sheets, then clears BomTable and XlApp.
void 转换(Context& ctx);

// Writes the BOM report on sheet 1: the titles, a section per class of the class table chosen by
// PrefixMode, then "Unknow" and "Total:".
void 分类统计(Context& ctx);

namespace bom {
// 分类统计 on BomTable taken over rather than copied: for a caller done with BomTable.
void classifyTakingBomTable(Context& ctx);
} // namespace bom

// Takes the parts of WorkTable whose designator matches a pattern of Like1, groups them by value
// and decal, and appends the class row and group rows below the last filled row of sheet 1.
void LeiChuli(Context& ctx, const std::string& FenLei, const std::vector<std::string>& Like1);

} // namespace tw
