// export through the real tallowin-cli: a BOM workbook made by create-bom and its board.

#include "../hosts/pads/pads_samples.h"
#include "cli/exit_codes.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using cli::kExitDone;
using cli::kExitUsage;
using test::runProcess;

TW_SAMPLE_TEST(CliExport, WritesBothFilesOfABoardAndSaysHowManyLines) {
    const auto board = test::padsSample("kicad_issue23297_real.asc");
    TW_REQUIRE_SAMPLE(board);
    test::ScratchDir dir;
    const auto made = runProcess(TALLOWIN_CLI,
                                 {"create-bom", "--software", "Layout", "--layout", board.string(),
                                  "--prefix-mode", "0", "--placement-report", "no"},
                                 dir.path());
    ASSERT_EQ(made.exitCode, kExitDone) << made.out;
    const auto r = runProcess(TALLOWIN_CLI,
                              {"export", "--workbook", "kicad_issue23297_real-bom.xlsx", "--layout",
                               board.string(), "--out-dir", dir.path().string()},
                              dir.path());
    ASSERT_EQ(r.exitCode, kExitDone) << r.out;
    const std::string bom = (dir.path() / "kicad_issue23297_real-bom.csv").string();
    const std::string placement = (dir.path() / "kicad_issue23297_real-placement.csv").string();
    EXPECT_EQ(r.stdOut, "wrote " + bom + ": 2 lines (1 fitted, 1 DNP)\nwrote " + placement + ": 1 line\n");
    EXPECT_EQ(test::readFileBytes(bom).substr(0, 50), "\xEF\xBB\xBF"
                                                      "Comment,Designator,Footprint,Quantity\r\n1K00,R1,");
}

TEST(CliExport, WrongCallsAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"export"}, "export needs --workbook"},
        {{"create-bom", "--dnp", "NF"}, "--dnp is for export, not create-bom"},
        {{"export", "--workbook", "x.xlsx", "--columns", "Qty,QTY"}, "the column \"QTY\" is given twice"},
        {{"export", "--workbook", "x.xlsx", "--out-dir", "/nonexistent/folder"}, "no such folder"},
    };
    for (const Case& c : cases) {
        const auto r = runProcess(TALLOWIN_CLI, c.args);
        EXPECT_EQ(r.exitCode, kExitUsage) << r.out;
        EXPECT_NE(r.stdErr.find(c.message), std::string::npos) << r.stdErr;
    }
}

} // namespace
} // namespace tw
