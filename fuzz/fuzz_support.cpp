#include "fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tw::fuzz {

std::filesystem::path inputFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    const char* dir = std::getenv("TMPDIR");
    std::filesystem::path path = dir && *dir ? dir : "/tmp";
    path /= "tallowin-fuzz-" + std::to_string(getpid()) + extension;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace tw::fuzz
