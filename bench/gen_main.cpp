// Writes a generated design: tallowin-gen-netlist N FILE
// FILE ending in .asc gets a PADS Layout board, .txt an OrCAD Protel2 netlist, anything else a
// Protel 99se netlist; the same N gives the same bytes.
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
    const std::string file = argv[2];
    const std::string bytes = file.ends_with(".asc")   ? tw::bench::generatePadsBoard(n)
                              : file.ends_with(".txt") ? tw::bench::generateProtel2Netlist(n)
                                                       : tw::bench::generateProtel99seNetlist(n);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return 0;
}
