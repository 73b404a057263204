#pragma once
// What the fuzz targets share: a file of their own to hand to readers that take a path.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tw::fuzz {

// Writes the input to a file private to this process (under TMPDIR, or /tmp) and returns its path.
std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size, const char* extension);

} // namespace tw::fuzz
