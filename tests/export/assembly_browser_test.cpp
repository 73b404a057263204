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

TEST(AssemblyViewInChromium, LinesSelectionSearchAndTicksOfEveryBoard) {
    if (!std::filesystem::exists(kPython) ||
        test::runProcess(kPython, {"-c", "import websockets, openpyxl"}).exitCode != 0)
        GTEST_SKIP()
            << "no /usr/bin/python3 with websockets and openpyxl (python3-websockets, python3-openpyxl)";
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
    for (const auto& board : boards) {
        test::Harness h{dir.path(), Workspace::Pads::With};
        h.workspace.pads()->layout.start();
        h.workspace.pads()->layout.open(board);
        h.dialogs.answer("placement-report", "no");
        h.ctx.software = "Layout";
        ASSERT_EQ(press(h.ctx, Button::CreateBom), Status::Done) << board;
        const std::string stem = board.stem().string();
        const auto bom = dir.file(stem + "-bom.xlsx");
        sheet::saveXlsx(*h.excel.activeWorkbook(), bom);
        const auto page = dir.file(stem + "-assembly.html");
        AssemblyView(h.ctx, {page});
        pages += std::string(pages.size() > 1 ? "," : "") + "{\"page\":\"" + page.string() + "\",\"bom\":\"" +
                 bom.string() + "\"}";
    }
    pages += "]";
    const auto r =
        test::runProcess(kPython, {std::string(TALLOWIN_TESTS_DIR) + "/export/check_assembly_page.py",
                                   dir.write("pages.json", pages)});
    if (r.exitCode == 77)
        GTEST_SKIP() << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::cout << r.stdOut;
}

} // namespace
} // namespace tw
