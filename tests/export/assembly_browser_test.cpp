// The saved assembly views of the real boards, opened in headless Chromium: one browser for all
// pages, driven by check_assembly_page.py through the DevTools protocol.

#include "export/assembly_view.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx.h"
#include "routing/routing.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::string kPython = "/usr/bin/python3";

bool noPython() {
    return !std::filesystem::exists(kPython) ||
           test::runProcess(kPython, {"-c", "import websockets, openpyxl"}).exitCode != 0;
}
constexpr const char* kNoPython =
    "no /usr/bin/python3 with websockets and openpyxl (python3-websockets, python3-openpyxl)";

// Create BOM's workbook and the view of a board, as the list entry check_assembly_page.py reads;
// extra goes into the entry as it is.
std::string pageOf(test::ScratchDir& dir, const std::filesystem::path& board, const std::string& extra = "") {
    test::Harness h{dir.path(), Workspace::Pads::With};
    h.workspace.pads()->layout.start();
    h.workspace.pads()->layout.open(board);
    h.dialogs.answer("placement-report", "no");
    h.ctx.software = "Layout";
    EXPECT_EQ(press(h.ctx, Button::CreateBom), Status::Done) << board;
    const std::string stem = board.stem().string();
    const auto bom = dir.file(stem + "-bom.xlsx");
    sheet::saveXlsx(*h.excel.activeWorkbook(), bom);
    const auto page = dir.file(stem + "-assembly.html");
    AssemblyView(h.ctx, {page});
    return "{\"page\":\"" + page.string() + "\",\"bom\":\"" + bom.string() + "\"" + extra + "}";
}

void check(test::ScratchDir& dir, const std::string& pages) {
    const auto r =
        test::runProcess(kPython, {std::string(TALLOWIN_TESTS_DIR) + "/export/check_assembly_page.py",
                                   dir.write("pages.json", pages)});
    if (r.exitCode == 77)
        GTEST_SKIP() << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::cout << r.stdOut;
}

TEST(AssemblyViewInChromium, LinesSelectionSearchAndTicksOfEveryBoard) {
    if (noPython())
        GTEST_SKIP() << kNoPython;
    test::ScratchDir dir;
    // Pads of every shape on both sides; a Chinese value beside a damaged byte.
    std::vector<std::filesystem::path> boards = {
        std::string(TALLOWIN_TEST_DATA) + "/pads_layout_smd_and_dip_on_both_sides.asc",
        std::string(TALLOWIN_TEST_DATA) + "/pads_layout_utf8_with_one_stray_byte.asc"};
    for (const char* name : {"kicad_issue23241_partsandattr_real.asc", "kicad_issue23297_real.asc",
                             "kicad_issue23540_test_import_real.asc"})
        if (std::filesystem::exists(test::padsSample(name)))
            boards.push_back(test::padsSample(name));

    std::string pages = "[";
    for (const auto& board : boards)
        pages += (pages.size() > 1 ? "," : "") + pageOf(dir, board);
    check(dir, pages + "]");
}

// A board of many parts, made from the small one's decals: one per pad shape, drilled and not,
// turned by right and odd angles, on both sides. The page keeps every behaviour and holds its
// parts in a few hundred bytes each (an object per part and per pad took over a thousand, and most
// of a million-part page's load).
TEST(AssemblyViewInChromium, ALargeBoardBehavesAndHoldsItsPartsCompactly) {
    if (noPython())
        GTEST_SKIP() << kNoPython;
    test::ScratchDir dir;
    const std::string small =
        test::readFileBytes(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_smd_and_dip_on_both_sides.asc");
    const std::string partsHead = "*PART*       ITEMS\n";
    const auto head = small.find(partsHead) + partsHead.size(), tail = small.find("*MISC*");
    ASSERT_NE(tail, std::string::npos);
    std::string board = small.substr(0, head);
    constexpr int kParts = 30000;
    const char* types[] = {"RES", "CAP", "DIP", "RES@O603"};
    const char* prefixes[] = {"R", "C", "U", "A"};
    const char* angles[] = {"0.000", "90.000", "45.000", "180.000", "270.000"};
    for (int i = 0; i < kParts; ++i)
        board += prefixes[i % 4] + std::to_string(i + 1) + " " + types[i % 4] + " " +
                 std::to_string(i % 200 * 150) + " " + std::to_string(i / 200 * 150) + " " + angles[i % 5] +
                 " U " + (i % 3 ? "N" : "M") + " 0 -1 0 -1 0\n";
    board += small.substr(tail);
    check(dir, "[" + pageOf(dir, dir.write("generated_board.asc", board), ",\"heapPerPart\":400") + "]");
}

} // namespace
} // namespace tw
