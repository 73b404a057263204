#pragma once
// The real PADS exports of the shared samples, read in place.

#include <filesystem>
#include <string>

namespace tw::test {

inline std::filesystem::path padsSample(const std::string& name) {
    return std::filesystem::path(TALLOWIN_SAMPLES) / "pads" / name;
}

} // namespace tw::test

// Skips the test when the shared samples are not on this machine.
#define TW_REQUIRE_SAMPLE(path)                                                                              \
    do {                                                                                                     \
        if (!std::filesystem::exists(path))                                                                  \
            GTEST_SKIP() << "sample " << (path) << " is not here (the shared samples are absent)";           \
    } while (0)
