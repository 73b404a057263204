// The OrCAD Protel2 reader on the same parts written as a Protel2 netlist, whose blocks are
// ten times the lines of a Protel 99se one: reading and the raw sheet, against the Protel 99se
// reader in the same run, the save, and the memory the run takes at its peak.

#include "bench_steps.h"
#include "command/context.h"
#include "common/errors.h"
#include "common/text_lines.h"
#include "hosts/sheet/xlsx.h"
#include "netlist_generator.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"

#include <fstream>
#include <string>
#include <string_view>

namespace tw::bench {
namespace {

// A memory figure of /proc/self/status ("VmHWM:" the peak since the last reset, "VmRSS:" now) in
// bytes; 0 where unknown (not Linux).
std::size_t memoryFigure(std::string_view name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(name.size()))) * 1024;
    return 0;
}

void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

// Referenced from bench_steps.cpp's list of runs.
void runProtel2(const Input& input) {
    const auto file = input.folder / ("board-" + std::to_string(input.parts) + "-protel2.net");
    {
        const std::string bytes = generateProtel2Netlist(input.parts);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ReadResult baselineParts;
    const double baseline = timeRead(input, baselineParts);

    resetPeakMemory();
    const std::size_t before = memoryFigure("VmRSS:");
    ReadResult parsed;
    const double read = timeIt([&] { parsed = readProtel2Netlist(readTextLines(file)); });
    Session session(input);
    double sheet = -1;
    try {
        sheet = timeIt([&] { writeRawComponentSheet(session.ctx, parsed); });
    } catch (const Error& e) {
        std::printf("  (raw sheet: %s)\n", e.what());
    }
    double save = -1;
    try {
        if (sheet >= 0)
            save = timeIt([&] { sheet::saveXlsx(*session.ctx.readerBook, input.folder / "protel2.xlsx"); });
    } catch (const Error& e) {
        std::printf("  (save: %s)\n", e.what());
    }
    const std::size_t peak = memoryFigure("VmHWM:");

    std::printf(" Protel2 netlist (%.1f MB)\n", static_cast<double>(std::filesystem::file_size(file)) / 1e6);
    printRatio("baseline: Protel 99se read", baseline, "", baseline);
    printRatio("read Protel2 netlist", read, "baseline", baseline);
    if (sheet >= 0)
        printRatio("write raw sheet", sheet, "baseline", baseline);
    if (save >= 0)
        printRatio("save xlsx", save, "baseline", baseline);
    printRatio("total", read + std::max(sheet, 0.0) + std::max(save, 0.0), "baseline", baseline);
    std::printf("  %-34s %9.1f MB  (%zu parts read)\n", "peak memory of the run",
                static_cast<double>(peak > before ? peak - before : 0) / 1e6, parsed.parts.size());
}

} // namespace tw::bench
