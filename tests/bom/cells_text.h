#pragma once
// Cells shown so that a failed comparison reads as the sheet: numbers bare, texts quoted, empty _.

#include "common/value.h"

#include <string>

namespace tw::test {

inline std::string cellsText(const Table& t) {
    std::string out;
    for (std::size_t r = 1; r <= t.rows(); ++r) {
        for (std::size_t c = 1; c <= t.cols(); ++c) {
            const Value& v = t(r, c);
            out += c > 1 ? " " : (r > 1 ? " / " : "");
            out += v.isEmpty() ? "_" : v.isText() ? "\"" + v.text() + "\"" : v.toText();
        }
    }
    return out;
}

} // namespace tw::test
