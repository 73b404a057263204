#pragma once
// A block of cells of one sheet, as the commands address it.

#include "common/a1.h"
#include "common/value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::sheet {

class Worksheet;

// Whether a block takes every row of the sheet (whole columns), or every column (whole rows).
inline bool allRows(const RangeRef& r) noexcept {
    return r.first.row == 1 && r.last.row == kMaxRows;
}
inline bool allCols(const RangeRef& r) noexcept {
    return r.first.col == 1 && r.last.col == kMaxCols;
}

// A block of cells of one sheet, as Excel's Range: a view, cheap to copy.
class Range final {
public:
    Range(Worksheet& ws, RangeRef r) : m_ws(&ws), m_ref(r) {}

    const RangeRef& ref() const noexcept { return m_ref; }
    std::size_t row() const noexcept { return m_ref.first.row; }
    std::size_t column() const noexcept { return m_ref.first.col; }
    std::size_t rows() const noexcept { return m_ref.rows(); }
    std::size_t cols() const noexcept { return m_ref.cols(); }
    std::string address() const { return rangeAddress(m_ref); }
    Worksheet& sheet() const noexcept { return *m_ws; }

    // The top-left value.
    Value value() const;
    // Every cell's value, rows x columns.
    Table values() const;
    // One value into every cell; a Table fills the block of its size from the top-left cell.
    void setValue(const Value& v);
    void setValues(const Table& t);
    // A list into one row from the top-left cell, or into one column with transpose.
    void setList(const std::vector<Value>& list, bool transpose = false);

    Range resize(std::size_t rows, std::size_t cols) const;
    Range offset(long rows, long cols) const;
    Range cell(std::size_t row, std::size_t col) const; // relative, from 1
    Range entireRow() const;
    Range entireColumn() const;
    Range currentRegion() const;

    void setNumberFormat(const std::string& f);
    void setBold(bool on);
    void setFontSize(double size);
    void setFontColor(std::uint32_t color);
    void setFill(std::uint32_t color);
    void setWrap(bool on);
    void setBorders();   // a thin line on every cell edge
    void borderAround(); // an outline around the block
    void merge();
    void setColumnWidth(double width);
    void autoFitColumns();
    void autoFitRows();
    void autoFilter();
    void deleteShiftUp();

private:
    Worksheet* m_ws;
    RangeRef m_ref;
};

} // namespace tw::sheet
