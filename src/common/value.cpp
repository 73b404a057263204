#include "common/value.h"

#include "common/number_text.h"

#include <stdexcept>

namespace tw {

Value::Value(Table t) : m_v(std::make_shared<Table>(std::move(t))) {}

const Table& Value::table() const {
    return *std::get<std::shared_ptr<Table>>(m_v);
}

Table& Value::table() {
    auto& p = std::get<std::shared_ptr<Table>>(m_v);
    // Copy on write: a copied value must not share its table with the original.
    if (p.use_count() > 1)
        p = std::make_shared<Table>(*p);
    return *p;
}

std::string Value::toText() const {
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Number:
        return formatNumber(number());
    case Kind::Text:
        return text();
    case Kind::Bool:
        return boolean() ? "TRUE" : "FALSE";
    case Kind::Array:
        return {};
    }
    return {};
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Value::Kind::Empty:
        return true;
    case Value::Kind::Number:
        return a.number() == b.number();
    case Value::Kind::Text:
        return a.text() == b.text();
    case Value::Kind::Bool:
        return a.boolean() == b.boolean();
    case Value::Kind::Array:
        return a.table() == b.table();
    }
    return false;
}

void Table::setColumns(std::size_t cols) {
    if (cols == m_cols)
        return;
    if (cols < m_cols) {
        // The first row is where it stays.
        for (std::size_t r = 1; r < m_rows; ++r)
            for (std::size_t c = 0; c < cols; ++c)
                m_cells[r * cols + c] = std::move(m_cells[r * m_cols + c]);
        m_cells.resize(m_rows * cols);
    } else {
        m_cells.resize(m_rows * cols);
        // From the last row back, so no row is overwritten before it moved.
        for (std::size_t r = m_rows; r-- > 0;)
            for (std::size_t c = cols; c-- > (r > 0 ? 0 : m_cols);)
                m_cells[r * cols + c] = c < m_cols ? std::move(m_cells[r * m_cols + c]) : Value();
    }
    m_cols = cols;
}

} // namespace tw
