#include "hosts/sheet/worksheet.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "hosts/sheet/text_width.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::sheet {
namespace {

void checkCell(std::size_t row, std::size_t col) {
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        throw HostError("cell outside the sheet: row " + std::to_string(row) + ", column " +
                        std::to_string(col));
}

bool allRows(const RangeRef& r) {
    return r.first.row == 1 && r.last.row == kMaxRows;
}
bool allCols(const RangeRef& r) {
    return r.first.col == 1 && r.last.col == kMaxCols;
}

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

Worksheet::Worksheet(std::string name) : m_name(std::move(name)) {
    intern(CellFormat{});
}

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

const Worksheet::Cell* Worksheet::find(std::size_t row, std::size_t col) const {
    if (row < 1 || row > m_rows.size())
        return nullptr;
    const auto& r = m_rows[row - 1];
    if (col < 1 || col > r.size())
        return nullptr;
    return &r[col - 1];
}

Worksheet::Cell& Worksheet::cellAt(std::size_t row, std::size_t col) {
    checkCell(row, col);
    if (m_rows.size() < row)
        m_rows.resize(row);
    auto& r = m_rows[row - 1];
    if (r.size() < col) {
        // A row grows to the width of the one above at once: rows are written left to right
        // and a sheet's rows are mostly as wide as each other.
        if (r.capacity() < col && row > 1)
            r.reserve(std::max(col, m_rows[row - 2].size()));
        const std::size_t from = r.size();
        r.resize(col);
        for (std::size_t c = from + 1; c <= col; ++c)
            r[c - 1].fmt = defaultFmt(row, c);
    }
    return r[col - 1];
}

void Worksheet::release(Cell& c) {
    if (c.kind == Stored::LongText) {
        std::uint32_t slot = 0;
        std::memcpy(&slot, c.bytes, sizeof slot);
        std::string().swap(m_texts[slot]);
        m_freeTexts.push_back(slot);
    }
    c.kind = Stored::Empty;
    c.size = 0;
}

void Worksheet::put(Cell& c, const Value& v) {
    release(c);
    switch (v.kind()) {
    case Value::Kind::Empty:
        return;
    case Value::Kind::Number: {
        const double n = v.number();
        std::memcpy(c.bytes, &n, sizeof n);
        c.kind = Stored::Number;
        return;
    }
    case Value::Kind::Bool:
        c.bytes[0] = v.boolean() ? 1 : 0;
        c.kind = Stored::Bool;
        return;
    case Value::Kind::Text: {
        const std::string& t = v.text();
        if (t.size() <= kInlineText) {
            std::memcpy(c.bytes, t.data(), t.size());
            c.size = static_cast<std::uint8_t>(t.size());
            c.kind = Stored::ShortText;
            return;
        }
        std::uint32_t slot = 0;
        if (!m_freeTexts.empty()) {
            slot = m_freeTexts.back();
            m_freeTexts.pop_back();
            m_texts[slot] = t;
        } else {
            slot = static_cast<std::uint32_t>(m_texts.size());
            m_texts.push_back(t);
        }
        std::memcpy(c.bytes, &slot, sizeof slot);
        c.kind = Stored::LongText;
        return;
    }
    case Value::Kind::Array:
        throw HostError("a table cannot go into one cell");
    }
}

std::string_view Worksheet::textOf(const Cell& c) const {
    if (c.kind == Stored::ShortText)
        return {c.bytes, c.size};
    if (c.kind == Stored::LongText) {
        std::uint32_t slot = 0;
        std::memcpy(&slot, c.bytes, sizeof slot);
        return m_texts[slot];
    }
    return {};
}

Worksheet::CellValue Worksheet::viewOf(const Cell& c) const {
    switch (c.kind) {
    case Stored::Empty:
        return {};
    case Stored::Number: {
        double n = 0;
        std::memcpy(&n, c.bytes, sizeof n);
        return {Value::Kind::Number, n, {}};
    }
    case Stored::Bool:
        return {Value::Kind::Bool, c.bytes[0] != 0 ? 1.0 : 0.0, {}};
    case Stored::ShortText:
    case Stored::LongText:
        return {Value::Kind::Text, 0, textOf(c)};
    }
    return {};
}

Value Worksheet::valueOf(const Cell& c) const {
    const CellValue v = viewOf(c);
    switch (v.kind) {
    case Value::Kind::Number:
        return Value(v.number);
    case Value::Kind::Bool:
        return Value(v.number != 0);
    case Value::Kind::Text:
        return Value(std::string(v.text));
    default:
        return Value();
    }
}

Value Worksheet::value(std::size_t row, std::size_t col) const {
    const Cell* c = find(row, col);
    return c ? valueOf(*c) : Value();
}

Worksheet::CellValue Worksheet::peek(std::size_t row, std::size_t col) const {
    const Cell* c = find(row, col);
    return c ? viewOf(*c) : CellValue{};
}

void Worksheet::storeValue(std::size_t row, std::size_t col, Value v) {
    if (v.isEmpty() && !find(row, col))
        return;
    put(cellAt(row, col), v);
    m_changed = true;
}

void Worksheet::setValue(std::size_t row, std::size_t col, const Value& v) {
    checkCell(row, col);
    const bool textCell = format(row, col).isText();
    switch (v.kind()) {
    case Value::Kind::Empty:
        storeValue(row, col, Value());
        return;
    case Value::Kind::Text: {
        const std::string& s = v.text();
        if (s.empty()) {
            storeValue(row, col, Value());
        } else if (s.front() == '\'') {
            storeValue(row, col, s.size() > 1 ? Value(s.substr(1)) : Value());
        } else if (textCell) {
            storeValue(row, col, v);
        } else if (const auto n = parsePlainDecimal(s)) {
            storeValue(row, col, Value(*n));
        } else {
            storeValue(row, col, v);
        }
        return;
    }
    case Value::Kind::Number:
    case Value::Kind::Bool:
        storeValue(row, col, textCell ? Value(v.toText()) : v);
        return;
    case Value::Kind::Array:
        throw HostError("a table cannot go into one cell");
    }
}

std::string Worksheet::displayText(std::size_t row, std::size_t col) const {
    return value(row, col).toText();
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

Range Worksheet::range(std::string_view a1) {
    const auto r = parseRange(a1);
    if (!r)
        throw HostError("not a cell address: " + quoteForMessage(a1));
    return Range(*this, *r);
}

Range Worksheet::range(const RangeRef& r) {
    checkCell(r.first.row, r.first.col);
    checkCell(r.last.row, r.last.col);
    if (r.last.row < r.first.row || r.last.col < r.first.col)
        throw HostError("range ends before it begins");
    return Range(*this, r);
}

Range Worksheet::range(std::size_t row1, std::size_t col1, std::size_t row2, std::size_t col2) {
    return range(
        RangeRef{{std::min(row1, row2), std::min(col1, col2)}, {std::max(row1, row2), std::max(col1, col2)}});
}

Range Worksheet::cell(std::size_t row, std::size_t col) {
    return range(row, col, row, col);
}

Range Worksheet::all() {
    return Range(*this, RangeRef{{1, 1}, {kMaxRows, kMaxCols}});
}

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

double Worksheet::columnWidth(std::size_t col) const {
    const auto it = m_widths.find(col);
    return it == m_widths.end() ? kDefaultColumnWidth : it->second;
}

void Worksheet::setColumnWidth(std::size_t col, double width) {
    if (!(width >= 0 && width <= 255))
        throw HostError("column width must lie between 0 and 255");
    m_widths[col] = width;
    m_changed = true;
}

void Worksheet::autoFitColumns(const RangeRef& r) {
    const std::size_t lastRow = std::min(r.last.row, m_rows.size());
    const std::size_t lastCol = std::min(r.last.col, kMaxCols);
    std::vector<double> widest(lastCol - r.first.col + 1, -1);
    for (std::size_t row = r.first.row; row <= lastRow; ++row) {
        const auto& cells = m_rows[row - 1];
        const std::size_t end = std::min(lastCol, cells.size());
        for (std::size_t c = r.first.col; c <= end; ++c) {
            const Cell& cell = cells[c - 1];
            if (cell.empty())
                continue;
            const std::string text = valueOf(cell).toText();
            double& most = widest[c - r.first.col];
            if (shownWidthBound(text, m_formats[cell.fmt]) > most)
                most = std::max(most, shownWidth(text, m_formats[cell.fmt]));
        }
    }
    for (std::size_t c = r.first.col; c <= lastCol; ++c) {
        const double w = widest[c - r.first.col];
        if (w < 0)
            continue; // an empty column keeps its width
        // Room for the cell's margins, rounded to what Excel would store.
        m_widths[c] = std::min(255.0, std::round((w + 0.71) * 100) / 100);
        m_changed = true;
    }
}

} // namespace tw::sheet
