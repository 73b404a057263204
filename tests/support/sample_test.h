#pragma once
// A test that reads the shared samples, declared so: it skips where they are absent, and
// tests/CMakeLists.txt counts these declarations to say on the configure line how many will skip.

#include <gtest/gtest.h>

#define TW_SAMPLE_TEST(suite, name) TEST(suite, name)
