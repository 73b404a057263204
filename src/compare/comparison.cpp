#include "compare/comparison.h"

#include "common/shown_text.h"

#include <unordered_map>
#include <unordered_set>

namespace tw::compare {
namespace {

// Designator to block row (from 0); a repeated designator points to its last row.
using Index = std::unordered_map<std::string, std::size_t>;

Index lastRowOf(const std::vector<BlockRow>& rows) {
    Index index;
    for (std::size_t i = 0; i < rows.size(); ++i)
        index[rows[i].designator] = i;
    return index;
}

std::size_t sheetRow(std::size_t blockRow) {
    return blockRow + 2;
}

void markRow(std::vector<Mark>& marks, std::size_t row, std::size_t column) {
    for (std::size_t f = 0; f < kFields; ++f)
        marks.push_back({row, column + f});
}

void markDifferences(std::vector<Mark>& marks, std::size_t row, std::size_t column, const BlockRow& mine,
                     const BlockRow& theirs) {
    if (mine.decal != theirs.decal)
        marks.push_back({row, column + 1});
    if (mine.value != theirs.value)
        marks.push_back({row, column + 2});
}

} // namespace

Comparison compareBlocks(const std::vector<BlockRow>& bom, const std::vector<BlockRow>& design) {
    Comparison c;
    const Index byDesign = lastRowOf(design);
    c.designRepeats = design.size() - byDesign.size();
    for (std::size_t g = 0; g < bom.size(); ++g) {
        const auto it = byDesign.find(bom[g].designator);
        if (it == byDesign.end())
            markRow(c.marks, sheetRow(g), kBomColumn);
        else
            markDifferences(c.marks, sheetRow(g), kBomColumn, bom[g], design[it->second]);
    }

    const Index byBom = lastRowOf(bom);
    c.bomRepeats = bom.size() - byBom.size();
    c.placed.resize(bom.size());
    std::unordered_set<std::string> seen;
    for (const BlockRow& part : design) {
        const bool first = seen.insert(part.designator).second;
        const auto it = byBom.find(part.designator);
        if (first && it != byBom.end()) {
            const std::size_t j = it->second;
            c.placed[j] = part;
            markDifferences(c.marks, sheetRow(j), kDesignColumn, part, bom[j]);
            continue;
        }
        c.placed.emplace_back(part);
        markRow(c.marks, sheetRow(c.placed.size() - 1), kDesignColumn);
    }
    return c;
}

std::string closingMessage(const Comparison& c) {
    // Each whole, so that it is translated whole where it is shown.
    if (c.designRepeats > 0 && c.bomRepeats > 0)
        return QT_TRANSLATE_NOOP(
            "tw", "Excel与Design中Part序号都有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!");
    if (c.bomRepeats > 0)
        return QT_TRANSLATE_NOOP("tw",
                                 "Excel中Part序号有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!");
    if (c.designRepeats > 0)
        return QT_TRANSLATE_NOOP(
            "tw", "Design中Part序号有重复,对比结果可能会出错!!!请自己核对好再进行对比,谢谢!!!");
    return QT_TRANSLATE_NOOP("tw", "对比结束!!!");
}

} // namespace tw::compare
