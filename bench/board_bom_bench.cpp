// The board BOM on a generated board, split by layer and by mount type, against Create
// BOM's Layout path (reader and BOM building) on the same board in the same run.

#include "bench_steps.h"
#include "bom/bom_build.h"
#include "command/context.h"
#include "format/format_bom.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"
#include "netlist_generator.h"
#include "sources/readers.h"

#include <fstream>

namespace tw::bench {

namespace {

// A session on the board with PADS Layout running; the spreadsheet host starts with the command.
struct BoardSession {
    explicit BoardSession(const Input& input, const std::filesystem::path& board) : session(input) {
        pads::PadsHosts& pads = *session.workspace.pads();
        pads.layout.start();
        pads.layout.open(board);
        session.excel.quit();
    }
    Session session;
};

double boardBom(const Input& input, const std::filesystem::path& board, const char* byLayer,
                const char* keepPartType, std::size_t& reportRows) {
    BoardSession b(input, board);
    b.session.dialogs.answer(question::kSplitByLayer, byLayer);
    b.session.dialogs.answer(question::kKeepPartType, keepPartType);
    // Best of three: each run makes its own workbook, the first also pays for warming the allocator.
    const double t = timeIt([&] { LayoutFormatBOM(b.session.ctx); }, 3);
    reportRows = b.session.excel.activeWorkbook()->sheet(1).lastFilledRow(1);
    return t;
}

double createBom(const Input& input, const std::filesystem::path& board) {
    BoardSession b(input, board);
    b.session.dialogs.answer("placement-report", "no");
    b.session.dialogs.answer("prefix-mode", "0");
    return timeIt(
        [&] {
            Layout(b.session.ctx);
            转换(b.session.ctx);
        },
        3);
}

} // namespace

// Referenced from bench_steps.cpp's list of runs.
void runBoardBom(const Input& input) {
    const auto board = input.folder / ("board-" + std::to_string(input.parts) + ".asc");
    const std::string bytes = generatePadsBoard(input.parts);
    std::ofstream(board, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    const double create = createBom(input, board);
    std::size_t rowsLayer = 0, rowsType = 0, rowsBare = 0;
    const double byLayer = boardBom(input, board, "yes", "yes", rowsLayer);
    const double byType = boardBom(input, board, "no", "yes", rowsType);
    const double bare = boardBom(input, board, "yes", "no", rowsBare);
    const double perPart = 1e6 / static_cast<double>(input.parts);
    std::printf(" board BOM, %zu parts\n", input.parts);
    printRatio("Create BOM, Layout path", create, "itself", create);
    printRatio("board BOM by layer", byLayer, "Create BOM", create);
    printRatio("board BOM by mount type", byType, "Create BOM", create);
    printRatio("board BOM without headings", bare, "Create BOM", create);
    std::printf("  %-34s %9.3f us  (Create BOM %.3f us)\n", "per part, by layer", byLayer * perPart,
                create * perPart);
    std::printf("  %-34s %zu, %zu, %zu\n", "report rows (layer, type, bare)", rowsLayer, rowsType, rowsBare);
}

} // namespace tw::bench
