#pragma once
// The message of an expected Error.

#include "common/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::test {

// The message of the Error that f throws; fails the test when it throws none.
template <class F> std::string errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no Error";
    return {};
}

} // namespace tw::test
