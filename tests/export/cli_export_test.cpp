// export through the real tallowin-cli: a BOM workbook made by create-bom and its board.

#include "../hosts/pads/pads_samples.h"
#include "cli/exit_codes.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using cli::kExitDone;
using cli::kExitStopped;
using cli::kExitUsage;
using test::runProcess;

// A BOM workbook of one group, or of none.
std::filesystem::path bomWorkbook(test::ScratchDir& dir, const std::string& name, bool withParts) {
    test::Harness h(dir.path());
    h.excel.start();
    sheet::Workbook& book = h.excel.addWorkbook();
    book.renameSheet(1, "BOM Report");
    book.sheet(1).range("A1:E1").setList({"No", "Value", "Decal", "QTY", "Name"});
    if (withParts)
        book.sheet(1).range("A2:E2").setList({"1", "10K", "O603", "2", "R1,R2"});
    else
        book.sheet(1).range("A2:D2").setList({"Total:", "", "", "0"});
    const auto file = dir.file(name);
    sheet::saveXlsx(book, file);
    return file;
}

// --out-dir is made (as mkdir -p) when the files are written, and only then.
TEST(CliExport, OutDirIsMadeWhenTheFilesAreWritten) {
    test::ScratchDir dir;
    bomWorkbook(dir, "board-bom.xlsx", true);
    bomWorkbook(dir, "empty-bom.xlsx", false);
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    const Case stops[] = {
        {{"export", "--workbook", "missing.xlsx", "--out-dir", "out/a"}, kExitStopped},
        {{"export", "--workbook", "empty-bom.xlsx", "--out-dir", "out/a"}, kExitStopped},
        {{"export", "--workbook", "board-bom.xlsx", "--columns", "Qty,QTY", "--out-dir", "out/a"},
         kExitUsage},
    };
    for (const Case& c : stops) {
        const auto r = runProcess(TALLOWIN_CLI, c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exit) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << r.out;
    }
    const auto r = runProcess(TALLOWIN_CLI, {"export", "--workbook", "board-bom.xlsx", "--out-dir", "out/a"},
                              dir.path());
    EXPECT_EQ(r.exitCode, kExitDone) << r.out;
    EXPECT_EQ(r.stdOut,
              "wrote out/a/board-bom.csv: 1 line (1 fitted, 0 DNP)\nno board is open: no placement file\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("out") / "a" / "board-bom.csv"));
}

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
        {{"export", "--workbook", "x.xlsx", "--out-dir", "/dev/null"}, "--out-dir /dev/null: not a folder"},
    };
    for (const Case& c : cases) {
        const auto r = runProcess(TALLOWIN_CLI, c.args);
        EXPECT_EQ(r.exitCode, kExitUsage) << r.out;
        EXPECT_NE(r.stdErr.find(c.message), std::string::npos) << r.stdErr;
    }
}

} // namespace
} // namespace tw
