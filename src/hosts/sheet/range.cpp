/*
 * Turns operations on a block of cells into calls on its Worksheet, which holds the values,
 * formats, merges and filter. A Range itself keeps a pointer and two corners, so it must not
 * outlive its sheet, and copies of it see the same cells. Reads and writes count from the block's
 * top-left cell. Look changes pass a small function to Worksheet::changeFormat, which leaves the
 * other properties of a cell's format alone.
 */
#include "hosts/sheet/range.h"

#include "common/errors.h"
#include "hosts/sheet/worksheet.h"

#include <algorithm>

namespace tw::sheet {

Value Range::value() const {
    return m_ws->value(m_ref.first.row, m_ref.first.col);
}

// The table has the block's full size, so a whole column gives kMaxRows rows, with empty values
// where nothing is stored.
Table Range::values() const {
    Table t(rows(), cols());
    for (std::size_t r = 1; r <= rows(); ++r)
        for (std::size_t c = 1; c <= cols(); ++c)
            t(r, c) = m_ws->value(m_ref.first.row + r - 1, m_ref.first.col + c - 1);
    return t;
}

void Range::setValue(const Value& v) {
    if (v.isArray()) {
        setValues(v.table());
        return;
    }
    // The product is checked before the first write, so a refused call leaves the sheet as it was.
    // Tables skip this limit because setValues() writes no more cells than the table has.
    if (rows() * cols() > 50'000'000)
        throw HostError("too many cells in one write: " + address());
    for (std::size_t r = m_ref.first.row; r <= m_ref.last.row; ++r)
        for (std::size_t c = m_ref.first.col; c <= m_ref.last.col; ++c)
            m_ws->setValue(r, c, v);
}

void Range::setValues(const Table& t) {
    // Writes where block and table overlap: a 3 x 2 block given a 2 x 5 table gets 2 x 2 values,
    // and its third row keeps what it had.
    const std::size_t nr = std::min(rows(), t.rows());
    const std::size_t nc = std::min(cols(), t.cols());
    for (std::size_t r = 1; r <= nr; ++r)
        for (std::size_t c = 1; c <= nc; ++c)
            m_ws->setValue(m_ref.first.row + r - 1, m_ref.first.col + c - 1, t(r, c));
}

// The list's length decides how many cells are written, not the block's size, so a one-cell range
// can take a whole row.
void Range::setList(const std::vector<Value>& list, bool transpose) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (transpose)
            m_ws->setValue(m_ref.first.row + i, m_ref.first.col, list[i]);
        else
            m_ws->setValue(m_ref.first.row, m_ref.first.col + i, list[i]);
    }
}

Range Range::resize(std::size_t nrows, std::size_t ncols) const {
    if (nrows < 1 || ncols < 1)
        throw HostError("a range needs at least one row and one column");
    // The last corner counts the first cell, hence the - 1: B2 resized to 2 x 3 ends at row 3,
    // column 4, which is B2:D3. Worksheet::range() refuses an end outside the sheet.
    return m_ws->range(RangeRef{m_ref.first, {m_ref.first.row + nrows - 1, m_ref.first.col + ncols - 1}});
}

Range Range::offset(long dr, long dc) const {
    // Signed arithmetic lets a negative step show up as a value below 1 instead of wrapping round.
    // B3:C4 moved by -1, 1 becomes C2:D3.
    const long r1 = static_cast<long>(m_ref.first.row) + dr, c1 = static_cast<long>(m_ref.first.col) + dc;
    const long r2 = static_cast<long>(m_ref.last.row) + dr, c2 = static_cast<long>(m_ref.last.col) + dc;
    if (r1 < 1 || c1 < 1)
        throw HostError("offset leaves the sheet");
    return m_ws->range(RangeRef{{static_cast<std::size_t>(r1), static_cast<std::size_t>(c1)},
                                {static_cast<std::size_t>(r2), static_cast<std::size_t>(c2)}});
}

// The position may lie beyond the block; the sheet's bounds are what limits it.
Range Range::cell(std::size_t row, std::size_t col) const {
    return m_ws->cell(m_ref.first.row + row - 1, m_ref.first.col + col - 1);
}

Range Range::entireRow() const {
    return Range(*m_ws, RangeRef{{m_ref.first.row, 1}, {m_ref.last.row, kMaxCols}});
}

Range Range::entireColumn() const {
    return Range(*m_ws, RangeRef{{1, m_ref.first.col}, {kMaxRows, m_ref.last.col}});
}

Range Range::currentRegion() const {
    return Range(*m_ws, m_ws->currentRegion(m_ref.first));
}

void Range::setNumberFormat(const std::string& f) {
    m_ws->changeFormat(m_ref, [&f](CellFormat& x) { x.numberFormat = f; });
}
void Range::setBold(bool on) {
    m_ws->changeFormat(m_ref, [on](CellFormat& x) { x.bold = on; });
}
void Range::setFontSize(double size) {
    // Written as a negated test so that NaN is refused too.
    if (!(size >= 1 && size <= 409))
        throw HostError("font size must lie between 1 and 409");
    m_ws->changeFormat(m_ref, [size](CellFormat& x) { x.fontSize = size; });
}
void Range::setFontColor(std::uint32_t color) {
    m_ws->changeFormat(m_ref, [color](CellFormat& x) { x.fontColor = color; });
}
void Range::setFill(std::uint32_t color) {
    m_ws->changeFormat(m_ref, [color](CellFormat& x) { x.fill = color; });
}
void Range::setWrap(bool on) {
    m_ws->changeFormat(m_ref, [on](CellFormat& x) { x.wrap = on; });
}

void Range::setBorders() {
    m_ws->changeFormat(m_ref, [](CellFormat& x) { x.top = x.bottom = x.left = x.right = Line::Thin; });
}

// Each call sets one side on one edge strip, so a corner cell gets two lines, a single cell all
// four, and lines inside the block stay.
void Range::borderAround() {
    const RangeRef& r = m_ref;
    m_ws->changeFormat({r.first, {r.first.row, r.last.col}}, [](CellFormat& x) { x.top = Line::Medium; });
    m_ws->changeFormat({{r.last.row, r.first.col}, r.last}, [](CellFormat& x) { x.bottom = Line::Medium; });
    m_ws->changeFormat({r.first, {r.last.row, r.first.col}}, [](CellFormat& x) { x.left = Line::Medium; });
    m_ws->changeFormat({{r.first.row, r.last.col}, r.last}, [](CellFormat& x) { x.right = Line::Medium; });
}

void Range::merge() {
    m_ws->merge(m_ref);
}

void Range::setColumnWidth(double width) {
    for (std::size_t c = m_ref.first.col; c <= m_ref.last.col; ++c)
        m_ws->setColumnWidth(c, width);
}

void Range::autoFitColumns() {
    m_ws->autoFitColumns(m_ref);
}

void Range::autoFitRows() {
    // Rows take the height of their font; the engine keeps no custom heights to undo.
}

void Range::autoFilter() {
    // On one cell Excel filters the region around it; on a block, the block.
    if (rows() == 1 && cols() == 1)
        m_ws->setAutoFilter(m_ws->currentRegion(m_ref.first));
    else
        m_ws->setAutoFilter(m_ref);
}

// The range keeps its address and afterwards covers the cells that moved up into it.
void Range::deleteShiftUp() {
    m_ws->deleteShiftUp(m_ref);
}

} // namespace tw::sheet
