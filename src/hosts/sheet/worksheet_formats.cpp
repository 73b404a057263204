// A sheet's formats: each different one kept once and cells holding its number; the formats of
// whole rows, columns or the sheet kept as defaults for the cells not stored.
#include "hosts/sheet/worksheet.h"

#include <algorithm>

namespace tw::sheet {

std::uint32_t Worksheet::intern(const CellFormat& f) {
    const auto [it, added] = m_formatIds.try_emplace(f, static_cast<std::uint32_t>(m_formats.size()));
    if (added)
        m_formats.push_back(f);
    return it->second;
}

std::uint32_t Worksheet::defaultFmt(std::size_t row, std::size_t col) const {
    if (!m_rowFmt.empty())
        if (const auto it = m_rowFmt.find(row); it != m_rowFmt.end())
            return it->second;
    if (!m_colFmt.empty())
        if (const auto it = m_colFmt.find(col); it != m_colFmt.end())
            return it->second;
    return m_sheetFmt;
}

const CellFormat& Worksheet::format(std::size_t row, std::size_t col) const {
    const Cell* c = find(row, col);
    return m_formats[c ? c->fmt : defaultFmt(row, col)];
}

void Worksheet::setFormat(std::size_t row, std::size_t col, const CellFormat& f) {
    cellAt(row, col).fmt = intern(f);
    m_changed = true;
}

void Worksheet::changeFormat(const RangeRef& r, const std::function<void(CellFormat&)>& change) {
    std::unordered_map<std::uint32_t, std::uint32_t> done; // old id -> new id, each changed once
    auto apply = [&](std::uint32_t id) {
        if (const auto it = done.find(id); it != done.end())
            return it->second;
        CellFormat f = m_formats[id];
        change(f);
        const std::uint32_t nid = intern(f);
        done.emplace(id, nid);
        return nid;
    };
    m_changed = true;
    if (allRows(r) || allCols(r)) {
        // Whole rows, columns or the sheet: change the defaults and what is stored.
        changeDefaultFormats(r, apply);
        const std::size_t lastRow = std::min(r.last.row, m_rows.size());
        for (std::size_t row = r.first.row; row <= lastRow; ++row) {
            auto& cells = m_rows[row - 1];
            const std::size_t lastCol = std::min(r.last.col, cells.size());
            for (std::size_t c = r.first.col; c <= lastCol; ++c)
                cells[c - 1].fmt = apply(cells[c - 1].fmt);
        }
        return;
    }
    for (std::size_t row = r.first.row; row <= r.last.row; ++row) {
        cellAt(row, r.last.col); // grow the row once
        auto& cells = m_rows[row - 1];
        for (std::size_t c = r.first.col; c <= r.last.col; ++c)
            cells[c - 1].fmt = apply(cells[c - 1].fmt);
    }
}

template <class Apply> void Worksheet::changeDefaultFormats(const RangeRef& r, Apply& apply) {
    if (allRows(r) && allCols(r)) {
        m_sheetFmt = apply(m_sheetFmt);
        for (auto& [k, id] : m_colFmt)
            id = apply(id);
        for (auto& [k, id] : m_rowFmt)
            id = apply(id);
    } else if (allRows(r)) {
        for (std::size_t c = r.first.col; c <= r.last.col; ++c) {
            const auto it = m_colFmt.find(c);
            m_colFmt[c] = apply(it != m_colFmt.end() ? it->second : m_sheetFmt);
        }
    } else {
        for (std::size_t row = r.first.row; row <= r.last.row; ++row) {
            const auto it = m_rowFmt.find(row);
            m_rowFmt[row] = apply(it != m_rowFmt.end() ? it->second : m_sheetFmt);
        }
    }
}

std::optional<CellFormat> Worksheet::columnFormat(std::size_t col) const {
    const auto it = m_colFmt.find(col);
    if (it == m_colFmt.end())
        return std::nullopt;
    return m_formats[it->second];
}

std::optional<CellFormat> Worksheet::rowFormat(std::size_t row) const {
    const auto it = m_rowFmt.find(row);
    if (it == m_rowFmt.end())
        return std::nullopt;
    return m_formats[it->second];
}

std::vector<std::size_t> Worksheet::formattedRows() const {
    std::vector<std::size_t> rows;
    rows.reserve(m_rowFmt.size());
    for (const auto& [row, id] : m_rowFmt)
        rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace tw::sheet
