#pragma once
// The general value: empty, number, text, truth value or a 2-D table, and it knows which.

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tw {

class Table;

class Value final {
public:
    enum class Kind { Empty, Number, Text, Bool, Array };

    Value() = default;
    Value(double n) : m_v(n) {}
    Value(int n) : m_v(static_cast<double>(n)) {}
    Value(long n) : m_v(static_cast<double>(n)) {}
    Value(long long n) : m_v(static_cast<double>(n)) {}
    Value(std::size_t n) : m_v(static_cast<double>(n)) {}
    Value(bool b) : m_v(b) {}
    Value(std::string s) : m_v(std::move(s)) {}
    Value(const char* s) : m_v(std::string(s)) {}
    Value(Table t);

    Kind kind() const noexcept { return static_cast<Kind>(m_v.index()); }
    bool isEmpty() const noexcept { return kind() == Kind::Empty; }
    bool isNumber() const noexcept { return kind() == Kind::Number; }
    bool isText() const noexcept { return kind() == Kind::Text; }
    bool isBool() const noexcept { return kind() == Kind::Bool; }
    bool isArray() const noexcept { return kind() == Kind::Array; }

    double number() const { return std::get<double>(m_v); }
    const std::string& text() const { return std::get<std::string>(m_v); }
    bool boolean() const { return std::get<bool>(m_v); }
    const Table& table() const;
    Table& table();

    // The value as a spreadsheet shows it: numbers in their shortest form, TRUE/FALSE, empty as "".
    std::string toText() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, double, std::string, bool, std::shared_ptr<Table>> m_v;
};

// A rows x columns block of values, indexed from 1 as the sheets are.
class Table final {
public:
    Table() = default;
    Table(std::size_t rows, std::size_t cols) : m_rows(rows), m_cols(cols), m_cells(rows * cols) {}

    std::size_t rows() const noexcept { return m_rows; }
    std::size_t cols() const noexcept { return m_cols; }
    bool empty() const noexcept { return m_rows == 0 || m_cols == 0; }

    Value& operator()(std::size_t row, std::size_t col) { return m_cells[(row - 1) * m_cols + (col - 1)]; }
    const Value& operator()(std::size_t row, std::size_t col) const {
        return m_cells[(row - 1) * m_cols + (col - 1)];
    }

    // Keeps each row's first cols cells, new ones empty, in the same storage where the table
    // narrows: a large table is never held twice over.
    void setColumns(std::size_t cols);

    friend bool operator==(const Table& a, const Table& b) = default;

private:
    std::size_t m_rows = 0;
    std::size_t m_cols = 0;
    std::vector<Value> m_cells;
};

} // namespace tw
