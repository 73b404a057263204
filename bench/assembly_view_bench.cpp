// The assembly view of a generated board: Create BOM's lines and the page, its size; the frame
// time in Chromium comes from assembly_frames.py on the page this leaves in the bench folder.

#include "bench_steps.h"
#include "export/assembly_view.h"
#include "hosts/pads/pads_hosts.h"
#include "netlist_generator.h"

#include <fstream>

namespace tw::bench {

void runAssemblyView(const Input& input) {
    const auto board = input.folder / ("assembly-board-" + std::to_string(input.parts) + ".asc");
    const std::string bytes = generatePadsBoard(input.parts);
    std::ofstream(board, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Session session(input);
    pads::PadsHosts& pads = *session.workspace.pads();
    pads.layout.start();
    pads.layout.open(board);
    const auto page = input.folder / ("assembly-" + std::to_string(input.parts) + ".html");
    const double seconds = timeIt([&] { AssemblyView(session.ctx, {page}); });
    std::printf("Assembly view, %zu parts: page made in %.4f s, %.2f MB (%s)\n", input.parts, seconds,
                static_cast<double>(std::filesystem::file_size(page)) / 1e6, page.c_str());
}

} // namespace tw::bench
