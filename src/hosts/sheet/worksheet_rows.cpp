// Rows deleted and inserted: the cells below, the row formats, merges and the filter move with
// them.
#include "common/errors.h"
#include "hosts/sheet/worksheet.h"

#include <algorithm>

namespace tw::sheet {
namespace {

// The filter's rows that are left, moved up as the rows below the deleted block are; nothing when
// none is left. A block that does not span the filter's columns leaves it where it is.
std::optional<RangeRef> filterAfterDeleting(RangeRef f, const RangeRef& r) {
    const bool across = allCols(r) || (f.first.col >= r.first.col && f.last.col <= r.last.col);
    if (!across || f.last.row < r.first.row)
        return f;
    const std::size_t n = r.rows();
    const auto moved = [&](std::size_t row, bool isLast) {
        if (row < r.first.row)
            return row;
        if (row > r.last.row)
            return row - n;
        return isLast ? r.first.row - 1 : r.first.row;
    };
    f.first.row = moved(f.first.row, false);
    f.last.row = moved(f.last.row, true);
    if (f.last.row < f.first.row)
        return std::nullopt;
    return f;
}

// The merges that are left, those below the deleted block moved up as its rows are. A merge
// the block cuts goes; one beside a block that does not span its columns stays.
std::vector<RangeRef> mergesAfterDeleting(const std::vector<RangeRef>& merges, const RangeRef& r) {
    const std::size_t n = r.rows();
    std::vector<RangeRef> kept;
    for (auto m : merges) {
        const bool across = allCols(r) || (m.first.col >= r.first.col && m.last.col <= r.last.col);
        if (m.last.row < r.first.row || !across) {
            kept.push_back(m);
        } else if (m.first.row > r.last.row) {
            m.first.row -= n, m.last.row -= n;
            kept.push_back(m);
        }
    }
    return kept;
}

} // namespace

void Worksheet::deleteShiftUp(const RangeRef& r) {
    m_changed = true;
    if (allCols(r))
        deleteRows(r.first.row, r.last.row);
    else
        shiftCellsUp(r);
    // Merges and the filter below the deleted block move up with it.
    m_merges = mergesAfterDeleting(m_merges, r);
    m_mergeIndexStale = true;
    if (m_filter)
        m_filter = filterAfterDeleting(*m_filter, r);
}

void Worksheet::deleteRows(std::size_t first, std::size_t last) {
    if (first <= m_rows.size()) {
        const auto end = std::min(last, m_rows.size());
        for (std::size_t row = first; row <= end; ++row)
            for (Cell& c : m_rows[row - 1])
                release(c);
        m_rows.erase(m_rows.begin() + static_cast<long>(first - 1), m_rows.begin() + static_cast<long>(end));
    }
    const std::size_t n = last - first + 1;
    std::unordered_map<std::size_t, std::uint32_t> moved;
    for (const auto& [row, id] : m_rowFmt) {
        if (row < first)
            moved[row] = id;
        else if (row > last)
            moved[row - n] = id;
    }
    m_rowFmt = std::move(moved);
}

void Worksheet::shiftCellsUp(const RangeRef& r) {
    const std::size_t n = r.rows();
    for (std::size_t row = r.first.row; row <= m_rows.size(); ++row) {
        const std::size_t from = row + n;
        for (std::size_t c = r.first.col; c <= r.last.col; ++c) {
            auto* src = const_cast<Cell*>(find(from, c));
            if (!src && !find(row, c))
                continue;
            Cell moved;
            moved.fmt = defaultFmt(from, c);
            if (src) {
                // The text slot goes with the cell: the source is left empty, not released.
                moved = *src;
                src->kind = Stored::Empty;
            }
            Cell& to = cellAt(row, c);
            release(to);
            to = moved;
        }
    }
}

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
