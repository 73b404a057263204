// Writes a generated Protel 99se netlist: tallowin-gen-netlist N FILE
#include "netlist_generator.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::size_t n = 0;
    if (argc != 3 || std::from_chars(argv[1], argv[1] + std::string(argv[1]).size(), n).ec != std::errc()) {
        std::fprintf(stderr, "usage: tallowin-gen-netlist N FILE\n");
        return 2;
    }
    const std::string bytes = tw::bench::generateProtel99seNetlist(n);
    std::ofstream(argv[2], std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return 0;
}
