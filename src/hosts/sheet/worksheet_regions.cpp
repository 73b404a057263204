// Excel's regions of a sheet (the used range, the current region, End(xlUp) and End(xlDown))
// and its merges, indexed by their first row.
#include "hosts/sheet/worksheet.h"

#include <algorithm>

namespace tw::sheet {

std::optional<RangeRef> Worksheet::usedRange() const {
    std::size_t maxRow = 0, maxCol = 0;
    std::size_t minRow = 0, minCol = 0;
    for (std::size_t r = 1; r <= m_rows.size(); ++r) {
        const auto& cells = m_rows[r - 1];
        for (std::size_t c = 1; c <= cells.size(); ++c) {
            if (cells[c - 1].empty() && cells[c - 1].fmt == 0)
                continue;
            if (minRow == 0)
                minRow = r;
            maxRow = r;
            minCol = minCol == 0 ? c : std::min(minCol, c);
            maxCol = std::max(maxCol, c);
        }
    }
    if (maxRow == 0)
        return std::nullopt;
    return RangeRef{{minRow, minCol}, {maxRow, maxCol}};
}

RangeRef Worksheet::currentRegion(CellRef c) const {
    RangeRef r{c, c};
    auto filled = [this](std::size_t row, std::size_t col) {
        return row >= 1 && col >= 1 && col <= kMaxCols && !value(row, col).isEmpty();
    };
    // Any filled cell in row `row` over the block's columns and their neighbours (diagonals count).
    auto rowTouches = [&](std::size_t row) {
        const std::size_t c0 = r.first.col > 1 ? r.first.col - 1 : 1;
        for (std::size_t col = c0; col <= r.last.col + 1; ++col)
            if (filled(row, col))
                return true;
        return false;
    };
    auto colTouches = [&](std::size_t col) {
        const std::size_t r0 = r.first.row > 1 ? r.first.row - 1 : 1;
        const std::size_t r1 = std::min(r.last.row + 1, m_rows.size());
        for (std::size_t row = r0; row <= r1; ++row)
            if (filled(row, col))
                return true;
        return false;
    };
    // Rows first, one at a time, each costing a row's width; columns only when rows are done,
    // so a long narrow table costs its cells once or twice, not its rows squared.
    for (bool grew = true; grew;) {
        grew = false;
        while (r.last.row < m_rows.size() && rowTouches(r.last.row + 1))
            ++r.last.row, grew = true;
        while (r.first.row > 1 && rowTouches(r.first.row - 1))
            --r.first.row, grew = true;
        if (r.last.col < kMaxCols && colTouches(r.last.col + 1))
            ++r.last.col, grew = true;
        if (r.first.col > 1 && colTouches(r.first.col - 1))
            --r.first.col, grew = true;
    }
    return r;
}

std::size_t Worksheet::lastFilledRow(std::size_t col) const {
    for (std::size_t r = m_rows.size(); r >= 1; --r)
        if (!value(r, col).isEmpty())
            return r;
    return 1;
}

std::size_t Worksheet::endDown(std::size_t row, std::size_t col) const {
    const bool startFilled = !value(row, col).isEmpty();
    const bool nextFilled = !value(row + 1, col).isEmpty();
    std::size_t r = row;
    if (startFilled && nextFilled) {
        while (r < kMaxRows && !value(r + 1, col).isEmpty())
            ++r;
        return r;
    }
    // Jump to the next filled cell, or to the sheet's last row when there is none.
    for (r = row + 1; r <= m_rows.size(); ++r)
        if (!value(r, col).isEmpty())
            return r;
    return kMaxRows;
}

void Worksheet::merge(const RangeRef& r) {
    m_changed = true;
    // A new merge replaces the merges it overlaps, as Excel does. Only merges starting within
    // the tallest merge's height above r can reach it, so appending below costs no scan.
    if (m_mergeIndexStale)
        indexMerges();
    const std::size_t from = r.first.row > m_tallestMerge ? r.first.row - m_tallestMerge + 1 : 1;
    std::vector<std::size_t> overlapped;
    for (auto it = m_mergesByRow.lower_bound(from); it != m_mergesByRow.end() && it->first <= r.last.row;
         ++it) {
        const RangeRef& m = m_merges[it->second];
        if (!(m.last.row < r.first.row || m.last.col < r.first.col || m.first.col > r.last.col))
            overlapped.push_back(it->second);
    }
    if (!overlapped.empty()) {
        std::sort(overlapped.begin(), overlapped.end());
        for (auto i = overlapped.rbegin(); i != overlapped.rend(); ++i)
            m_merges.erase(m_merges.begin() + static_cast<std::ptrdiff_t>(*i));
        indexMerges();
    }
    if (r.rows() * r.cols() > 1)
        addMerge(r);
    // Only the top-left value survives a merge.
    for (std::size_t row = r.first.row; row <= std::min(r.last.row, m_rows.size()); ++row)
        for (std::size_t c = r.first.col; c <= r.last.col; ++c)
            if ((row != r.first.row || c != r.first.col) && find(row, c))
                release(cellAt(row, c));
}

void Worksheet::storeMerge(const RangeRef& r) {
    if (m_mergeIndexStale)
        indexMerges();
    addMerge(r);
    m_changed = true;
}

void Worksheet::addMerge(const RangeRef& r) {
    m_merges.push_back(r);
    m_mergesByRow.emplace(r.first.row, m_merges.size() - 1);
    m_tallestMerge = std::max(m_tallestMerge, r.rows());
}

void Worksheet::indexMerges() {
    m_mergesByRow.clear();
    m_tallestMerge = 0;
    for (std::size_t i = 0; i < m_merges.size(); ++i) {
        m_mergesByRow.emplace(m_merges[i].first.row, i);
        m_tallestMerge = std::max(m_tallestMerge, m_merges[i].rows());
    }
    m_mergeIndexStale = false;
}

} // namespace tw::sheet
