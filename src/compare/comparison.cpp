#include "compare/comparison.h"

#include "common/shown_text.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <string_view>
#include <utility>

namespace tw::compare {
namespace {

// A block's rows (from 0) sorted by designator, then by row: each designator's rows lie
// together in block order, and the designators stay in the rows they index.
class Index {
public:
    explicit Index(const std::vector<BlockRow>& rows) : m_rows(rows), m_order(rows.size()) {
        std::iota(m_order.begin(), m_order.end(), std::size_t{0});
        std::sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
            return std::pair(std::string_view(rows[a].designator), a) <
                   std::pair(std::string_view(rows[b].designator), b);
        });
    }
    // The designator's rows in block order; none when it has none.
    std::span<const std::size_t> rowsOf(std::string_view designator) const {
        const auto from = std::partition_point(
            m_order.begin(), m_order.end(), [&](std::size_t i) { return m_rows[i].designator < designator; });
        const auto to = std::partition_point(
            from, m_order.end(), [&](std::size_t i) { return m_rows[i].designator == designator; });
        return {from, to};
    }
    // Whether the row is the first of its designator.
    std::vector<bool> firsts() const {
        std::vector<bool> out(m_rows.size(), false);
        for (std::size_t k = 0; k < m_order.size(); ++k)
            out[m_order[k]] = k == 0 || m_rows[m_order[k - 1]].designator != m_rows[m_order[k]].designator;
        return out;
    }

private:
    const std::vector<BlockRow>& m_rows;
    std::vector<std::size_t> m_order;
};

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
    const Index byDesign(design);
    const std::vector<bool> firstInDesign = byDesign.firsts();
    c.designRepeats = static_cast<std::size_t>(std::count(firstInDesign.begin(), firstInDesign.end(), false));
    for (std::size_t g = 0; g < bom.size(); ++g) {
        const auto rows = byDesign.rowsOf(bom[g].designator);
        if (rows.empty())
            markRow(c.marks, sheetRow(g), kBomColumn);
        else
            markDifferences(c.marks, sheetRow(g), kBomColumn, bom[g], design[rows.back()]);
    }

    const Index byBom(bom);
    const std::vector<bool> firstInBom = byBom.firsts();
    c.bomRepeats = static_cast<std::size_t>(std::count(firstInBom.begin(), firstInBom.end(), false));
    c.placed.assign(bom.size(), Comparison::kNone);
    for (std::size_t d = 0; d < design.size(); ++d) {
        const auto rows = byBom.rowsOf(design[d].designator);
        if (firstInDesign[d] && !rows.empty()) {
            const std::size_t j = rows.back();
            c.placed[j] = d;
            markDifferences(c.marks, sheetRow(j), kDesignColumn, design[d], bom[j]);
            continue;
        }
        c.placed.push_back(d);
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
