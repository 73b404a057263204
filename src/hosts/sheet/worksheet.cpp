// The cell store: 16 bytes a cell, a text of up to 10 bytes inline and a longer one in a slot
// the cell owns; values under Excel's entry rules; ranges; column widths and their auto fit.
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

} // namespace

Worksheet::Worksheet(std::string name) : m_name(std::move(name)) {
    intern(CellFormat{});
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
    // Refused before the cell lets go of what it holds.
    if (v.isArray())
        throw HostError("a table cannot go into one cell");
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
    case Value::Kind::Array: // refused above
        return;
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
