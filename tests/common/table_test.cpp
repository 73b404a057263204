#include "common/value.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

Table numbered(std::size_t rows, std::size_t cols) {
    Table t(rows, cols);
    for (std::size_t r = 1; r <= rows; ++r)
        for (std::size_t c = 1; c <= cols; ++c)
            t(r, c) = Value("r" + std::to_string(r) + "c" + std::to_string(c) + std::string(20, 'x'));
    return t;
}

// Narrowed or widened in place, every row keeps its own first cells and gains only empty ones.
TEST(Table, SetColumnsKeepsEachRowsFirstCells) {
    for (const auto& [from, to] : {std::pair{13u, 8u}, {6u, 8u}, {3u, 1u}, {1u, 4u}, {5u, 5u}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) + " columns");
        const Table before = numbered(4, from);
        Table t = before;
        t.setColumns(to);
        ASSERT_EQ(t.rows(), 4u);
        ASSERT_EQ(t.cols(), to);
        for (std::size_t r = 1; r <= 4; ++r)
            for (std::size_t c = 1; c <= to; ++c)
                EXPECT_EQ(t(r, c), c <= from ? before(r, c) : Value()) << r << "," << c;
    }
}

} // namespace
} // namespace tw
