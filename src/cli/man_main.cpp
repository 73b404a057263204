// tallowin-cli-man PAGE.in OUT: the man page of tallowin-cli, written at build time.

#include "cli/cli_man.h"

#include <fstream>
#include <iostream>

// Streams the page named first through writeManPage into the second file, ending with 2 for a
// wrong argument count and 1 when opening, filling or writing fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tallowin-cli-man PAGE.in OUT\n";
        return 2;
    }
    std::ifstream page(argv[1]);
    std::ofstream out(argv[2]);
    if (!page || !out) {
        std::cerr << "tallowin-cli-man: cannot read " << argv[1] << " or write " << argv[2] << "\n";
        return 1;
    }
    // Flushed here because a write error on still-buffered text would otherwise surface only in
    // the destructor, after 0 was chosen.
    if (!tw::cli::writeManPage(page, out) || !out.flush()) {
        std::cerr << "tallowin-cli-man: " << argv[1] << " lacks a table's line, or " << argv[2]
                  << " could not be written\n";
        return 1;
    }
    return 0;
}
