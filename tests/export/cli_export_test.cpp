// export through the real tallowin-cli: a BOM workbook made by create-bom and its board, the
// files read back as their users' tools read them.

#include "../hosts/pads/pads_samples.h"
#include "cli/exit_codes.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tw {
namespace {

using cli::kExitDone;
using cli::kExitStopped;
using cli::kExitUsage;
using test::runProcess;

const std::string kPython = "/usr/bin/python3";
const std::string kCells = std::string(TALLOWIN_TESTS_DIR) + "/export/spreadsheet_cells.py";

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The records of a CSV file as Python's strict csv module reads them, each a JSON list.
std::vector<std::string> strictRecords(const std::filesystem::path& file, const char* encoding) {
    const auto r = runProcess(kPython, {kCells, "csv", file.string(), encoding});
    EXPECT_EQ(r.exitCode, 0) << file << ": " << r.out;
    return linesOf(r.stdOut);
}

// The rows of each CSV file (by its name) as LibreOffice opens it, each a JSON list of
// [type, value] ("f": a formula); nothing where LibreOffice cannot start here.
std::optional<std::map<std::string, std::vector<std::string>>>
spreadsheetRows(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> args = {kCells, "calc"};
    for (const auto& f : files)
        args.push_back(f.string());
    const auto r = runProcess(kPython, args);
    if (r.exitCode == 3)
        return std::nullopt;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::map<std::string, std::vector<std::string>> out;
    std::vector<std::string>* rows = nullptr;
    for (const std::string& line : linesOf(r.stdOut)) {
        if (line.starts_with("file "))
            rows = &out[line.substr(5)];
        else if (rows)
            rows->push_back(line);
    }
    return out;
}

#define TW_REQUIRE_PYTHON()                                                                                  \
    if (!std::filesystem::exists(kPython))                                                                   \
    GTEST_SKIP() << "no /usr/bin/python3 to read the files with"

// A board whose decal holds a quote and whose values begin as formulas do, one with a NUL byte
// (which a workbook holds as "_x0000_"): Create BOM with the placement report, bottom X
// mirrored, into a report folder not there yet, then export into the README's folder, not
// there yet either.
struct HostileBoardRun {
    test::ScratchDir dir;
    std::filesystem::path reports = dir.file("reports") / "new";
    std::filesystem::path out = dir.file("for-assembly");

    HostileBoardRun() {
        std::string board = test::readFileBytes(std::string(TALLOWIN_TEST_DATA) +
                                                "/pads_layout_quoted_decal_formula_values.asc");
        board.replace(board.find("Value -12V"), 10, std::string("Value -12\0V", 11));
        dir.write("board.asc", board);
        const auto made = runProcess(TALLOWIN_CLI,
                                     {"create-bom", "--software", "Layout", "--layout", "board.asc",
                                      "--placement-report", "yes", "--mirror-bottom", "yes", "--prefix-mode",
                                      "0", "--report-dir", reports.string()},
                                     dir.path());
        EXPECT_EQ(made.exitCode, kExitDone) << made.out;
        const auto exported = runProcess(
            TALLOWIN_CLI,
            {"export", "--workbook", "board-bom.xlsx", "--layout", "board.asc", "--out-dir", "for-assembly"},
            dir.path());
        EXPECT_EQ(exported.exitCode, kExitDone) << exported.out;
    }
    std::vector<std::filesystem::path> csvFiles() const {
        return {reports / "report.csv", out / "board-bom.csv", out / "board-placement.csv"};
    }
};

TEST(CliExport, PlacementReportReadsBackStrictlyWithXInOneFormat) {
    TW_REQUIRE_PYTHON();
    HostileBoardRun run;
    const auto records = strictRecords(run.reports / "report.csv", "gb18030");
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[1], R"j(["No.", "Value", "PartDecal", "Qty", "RefDes", "Part Type", "Pins", "layer", )j"
                          R"j("Orient", "X", "Y", "SMD", "Glued"])j");
    EXPECT_EQ(records[2],
              R"j(["1", "'=HYPERLINK(\"http://example.com\",\"Click\")", "0.1\"_1PIN", "1", "J1", "", "2", )j"
              R"j("Top", "0", "1300.000", "100.000", "Yes", "No"])j");
    EXPECT_EQ(records[3], R"j(["2", "+5V", "0.1\"_1PIN", "1", "J2", "", "2", "Bottom", "90", "-1300.000", )j"
                          R"j("200.000", "Yes", "Yes"])j")
        << "a mirrored X has the three decimals of the others";
    EXPECT_EQ(records[4], R"j(["3", "-12V", "0.1\"_1PIN", "1", "J3", "", "2", "Bottom", "0", "0.000", )j"
                          R"j("300.000", "Yes", "Yes"])j")
        << "no \"-0.000\"; the NUL byte dropped";
    const std::string text = test::readFileBytes(run.reports / "report.txt");
    EXPECT_TRUE(contains(text, " -1300.000 ")) << text;
    EXPECT_TRUE(contains(text, " 0.1\"_1PIN ")) << text;

    // The title line is one field, however the board is named.
    const std::string name = "rev \"B\", 2.asc";
    std::filesystem::copy_file(run.dir.file("board.asc"), run.dir.file(name));
    const auto r = runProcess(TALLOWIN_CLI,
                              {"create-bom", "--software", "Layout", "--layout", name, "--placement-report",
                               "yes", "--mirror-bottom", "no", "--prefix-mode", "0"},
                              run.dir.path());
    ASSERT_EQ(r.exitCode, kExitDone) << r.out;
    const auto named = strictRecords(run.dir.file("report.csv"), "gb18030");
    ASSERT_FALSE(named.empty());
    EXPECT_TRUE(named[0].starts_with(R"j(["Bill Of Materials for rev \"B\", 2.asc on  )j")) << named[0];
    EXPECT_TRUE(named[0].ends_with("\"]")) << named[0];
}

TEST(CliExport, NoFieldOfTheCsvFilesOpensAsAFormulaOrHoldsANul) {
    TW_REQUIRE_PYTHON();
    HostileBoardRun run;
    for (const auto& file : run.csvFiles())
        EXPECT_FALSE(contains(test::readFileBytes(file), std::string(1, '\0'))) << file;
    EXPECT_EQ(strictRecords(run.out / "board-bom.csv", "utf-8"),
              (std::vector<std::string>{
                  R"j(["Comment", "Designator", "Footprint", "Quantity"])j",
                  R"j(["'=HYPERLINK(\"http://example.com\",\"Click\")", "J1", "0.1\"_1PIN", "1"])j",
                  R"j(["+5V", "J2", "0.1\"_1PIN", "1"])j",
                  R"j(["-12V", "J3", "0.1\"_1PIN", "1"])j",
                  R"j(["'@SUM(1)", "J4", "0.1\"_1PIN", "1"])j",
                  R"j(["'-1+2", "J5", "0.1\"_1PIN", "1"])j",
              }));
    const auto opened = spreadsheetRows(run.csvFiles());
    if (!opened)
        GTEST_SKIP() << "LibreOffice cannot start here: the files were read by Python's csv module only";
    for (const auto& file : run.csvFiles()) {
        const auto& rows = opened->at(file.filename().string());
        EXPECT_GE(rows.size(), 6u) << file;
        for (const std::string& row : rows)
            EXPECT_FALSE(contains(row, "[\"f\", ")) << file << ": a formula in " << row;
    }
    const auto& bom = opened->at("board-bom.csv");
    ASSERT_EQ(bom.size(), 6u);
    EXPECT_TRUE(
        bom[1].starts_with(R"j([["s", "'=HYPERLINK(\"http://example.com\",\"Click\")"], ["s", "J1"])j"))
        << bom[1];
    EXPECT_TRUE(bom[2].starts_with(R"j([["s", "+5V"], )j")) << "exactly as written: " << bom[2];
    EXPECT_TRUE(bom[3].starts_with(R"j([["s", "-12V"], )j")) << bom[3];
}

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
              "2 parts: 2 fitted, 0 not fitted\nwrote out/a/board-bom.csv: 1 line\nno board is open: no "
              "placement file\n");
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
    // D1 has no value: fitted all the same, its part type the comment.
    EXPECT_EQ(r.stdOut, "2 parts: 2 fitted, 0 not fitted\nwrote " + bom + ": 2 lines\nwrote " + placement +
                            ": 2 lines\n");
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
