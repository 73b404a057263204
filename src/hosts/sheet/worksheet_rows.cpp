/*
 * Opens a gap of blank rows in a sheet. All refusals come before the first change, so a HostError
 * leaves the sheet as it was. Then the stored cells, the row formats, the merges and the filter,
 * which are kept apart but share row numbers, each move down by the same count.
 */
#include "common/errors.h"
#include "hosts/sheet/worksheet.h"

#include <algorithm>

namespace tw::sheet {

void Worksheet::insertRows(std::size_t row, std::size_t count) {
    if (row < 1 || row > kMaxRows)
        throw HostError("no row " + std::to_string(row) + " to insert at");
    if (count == 0)
        return;
    // What would be pushed past the sheet's last row: refused, as Excel refuses, rather than lost.
    const auto pushedOff = [&](std::size_t last) { return last >= row && last + count > kMaxRows; };
    bool filledBelow = false;
    // Only rows whose number plus count passes kMaxRows matter: a count of 3 starts at kMaxRows -
    // 2. The inner min keeps the unsigned subtraction from wrapping.
    for (std::size_t r = std::max(row, kMaxRows - std::min(count, kMaxRows) + 1); r <= m_rows.size(); ++r)
        filledBelow = filledBelow || std::any_of(m_rows[r - 1].begin(), m_rows[r - 1].end(),
                                                 [](const Cell& c) { return !c.empty(); });
    const bool spanOff = std::any_of(m_merges.begin(), m_merges.end(),
                                     [&](const RangeRef& m) { return pushedOff(m.last.row); }) ||
                         (m_filter && pushedOff(m_filter->last.row));
    if (filledBelow || spanOff)
        throw HostError("inserting " + std::to_string(count) +
                        " rows would push filled cells off the end of the sheet");
    m_changed = true;

    // Rows past the stored ones are blank already, except the formats a row just below them takes.
    if (row <= m_rows.size() || (row > 1 && row == m_rows.size() + 1)) {
        std::vector<Cell> blank;
        if (row > 1)
            for (const Cell& above : m_rows[row - 2])
                blank.push_back(Cell{{}, Stored::Empty, 0, above.fmt});
        m_rows.insert(m_rows.begin() + static_cast<long>(row - 1), count, blank);
        // The rows cut here hold formats at most, as filled ones were refused above.
        if (m_rows.size() > kMaxRows)
            m_rows.resize(kMaxRows);
    }
    std::unordered_map<std::size_t, std::uint32_t> moved;
    for (const auto& [r, id] : m_rowFmt) {
        if (r < row)
            moved[r] = id;
        else if (r + count <= kMaxRows)
            moved[r + count] = id;
    }
    // This overwrites no moved format: the shifted keys start at row + count.
    if (row > 1)
        if (const auto above = m_rowFmt.find(row - 1); above != m_rowFmt.end())
            for (std::size_t r = row; r < row + count; ++r)
                moved[r] = above->second;
    m_rowFmt = std::move(moved);

    // Inserting 2 rows at 5 turns rows 3-6 into 3-8 and rows 5-6 into 7-8; a span ending at 4
    // stays.
    const auto shift = [&](RangeRef& r) {
        if (r.first.row >= row)
            r.first.row += count;
        if (r.last.row >= row)
            r.last.row += count;
    };
    for (RangeRef& m : m_merges)
        shift(m);
    if (m_filter)
        shift(*m_filter);
}

} // namespace tw::sheet
