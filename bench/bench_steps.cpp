#include "bench_steps.h"

#include "common/text_lines.h"
#include "netlist_generator.h"
#include "sources/netlist_formats.h"

#include <algorithm>
#include <fstream>

namespace tw::bench {

void runRawSheet(const Input& input);
void runCreateBom(const Input& input);
void runPadsLayout(const Input& input);
void runBoardBom(const Input& input);
void runProtel2(const Input& input);
void runAssemblyView(const Input& input);
void runRevisions(const Input& input);

const std::vector<Run>& runs() {
    static const std::vector<Run> all = {runRawSheet, runCreateBom,    runPadsLayout, runBoardBom,
                                         runProtel2,  runAssemblyView, runRevisions};
    return all;
}

Input makeInput(std::size_t n) {
    Input in;
    in.parts = n;
    in.netlist = generateProtel99seNetlist(n);
    in.folder = std::filesystem::temp_directory_path() / "tallowin-bench";
    std::filesystem::create_directories(in.folder);
    in.file = in.folder / ("board-" + std::to_string(n) + ".net");
    std::ofstream(in.file, std::ios::binary)
        .write(in.netlist.data(), static_cast<std::streamsize>(in.netlist.size()));
    return in;
}

double timeRead(const Input& input, ReadResult& parsed) {
    return timeIt([&] { parsed = readProtel99seNetlist(readTextLines(input.file)); });
}

double timeIt(const std::function<void()>& f, int repeat) {
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void printStep(const char* name, double seconds, double total) {
    std::printf("  %-34s %9.3f s  %5.1f %%\n", name, seconds, total > 0 ? 100 * seconds / total : 0);
}

void printRatio(const char* name, double seconds, const char* baselineName, double baseline) {
    std::printf("  %-34s %9.3f s  %5.2f x %s\n", name, seconds, baseline > 0 ? seconds / baseline : 0,
                baselineName);
}

} // namespace tw::bench
