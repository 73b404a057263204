// The main paths timed on generated designs, beside a baseline measured in the same run:
// libxlsxwriter alone writing the same cells.
//   tallowin-bench [N ...]      (default 1000 10000 100000)

#include "bench_steps.h"
#include "netlist_generator.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        std::size_t n = 0;
        const std::string a = argv[i];
        if (std::from_chars(a.data(), a.data() + a.size(), n).ec != std::errc() || n == 0) {
            std::fprintf(stderr, "usage: tallowin-bench [N ...]\n");
            return 2;
        }
        sizes.push_back(n);
    }
    if (sizes.empty())
        sizes = {1000, 10000, 100000};

    for (const std::size_t n : sizes) {
        const tw::bench::Input input = tw::bench::makeInput(n);
        std::printf("\n== %zu parts (netlist %.1f MB)\n", n, static_cast<double>(input.netlist.size()) / 1e6);
        for (const auto& run : tw::bench::runs())
            run(input);
    }
    return 0;
}
