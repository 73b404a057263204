// PADS Layout on a generated board: load the ASCII file, run the Layout reader with its placement
// report, save the design unchanged.

#include "bench_steps.h"
#include "hosts/pads/pads_hosts.h"
#include "netlist_generator.h"
#include "sources/readers.h"

#include <fstream>

namespace tw::bench {

// A run for the benchmark's list (bench_steps.cpp).
void runPadsLayout(const Input& input) {
    const auto file = input.folder / ("board-" + std::to_string(input.parts) + ".asc");
    const std::string bytes = generatePadsBoard(input.parts);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    Session session(input);
    pads::PadsHosts& pads = *session.workspace.pads();
    const double load = timeIt([&] {
        pads.layout.quit();
        pads.layout.start();
        pads.layout.open(file);
    });
    session.dialogs.answer("placement-report", "yes");
    session.dialogs.answer("mirror-bottom", "yes");
    const double reader = timeIt([&] { Layout(session.ctx); });
    const auto out = input.folder / "board-saved.asc";
    const double save = timeIt([&] { pads.layout.activeDocument()->saveAs(out); });
    std::printf(
        "PADS Layout, %zu parts (%zu bytes): load %.4f s, Layout reader with reports %.4f s, save %.4f s\n",
        input.parts, bytes.size(), load, reader, save);
}

} // namespace tw::bench
