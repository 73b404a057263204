// export through the real tallowin-cli on the shared real boards and a board in FreePCB's style,
// in every profile: both files read with Python's csv module and checked against what
// check_assembly_files.py works out from the board file itself (the design's own marks, the
// comments, the pads' centres, the corrections, each house's headings, units and sides).

#include "../hosts/pads/pads_samples.h"
#include "cli/exit_codes.h"
#include "export/assembly_profiles.h"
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

const std::string kPython = "/usr/bin/python3";
const std::string kChecker = std::string(TALLOWIN_TESTS_DIR) + "/export/check_assembly_files.py";
const std::string kFreePcbBoard =
    std::string(TALLOWIN_TEST_DATA) + "/pads_layout_freepcb_style_values_in_part_types.asc";

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

#define TW_REQUIRE_PYTHON_WITH_OPENPYXL()                                                                    \
    if (!std::filesystem::exists(kPython) || runProcess(kPython, {"-c", "import openpyxl"}).exitCode != 0)   \
    GTEST_SKIP() << "no /usr/bin/python3 with openpyxl (python3-openpyxl) to read the files with"

// The BOM workbook of a board, made by create-bom into dir.
std::filesystem::path bomOf(const test::ScratchDir& dir, const std::filesystem::path& board) {
    const auto book = dir.file(board.stem().string() + "-bom.xlsx");
    const auto r = runProcess(TALLOWIN_CLI,
                              {"create-bom", "--software", "Layout", "--layout", board.string(),
                               "--prefix-mode", "0", "--placement-report", "no", "-o", book.string()},
                              dir.path());
    EXPECT_EQ(r.exitCode, kExitDone) << r.out;
    return book;
}

struct Exported {
    test::ProcessResult run;
    std::filesystem::path bom, placement;
};

Exported exportIn(const test::ScratchDir& dir, const std::filesystem::path& board,
                  const std::filesystem::path& book, const std::string& profile,
                  std::vector<std::string> more = {}) {
    const auto out = dir.file("out-" + profile);
    std::vector<std::string> args = {"export",    "--workbook", book.string(), "--layout", board.string(),
                                     "--out-dir", out.string(), "--profile",   profile};
    args.insert(args.end(), more.begin(), more.end());
    const assembly::Profile p = assembly::builtInProfile(profile);
    const std::string name = board.stem().string();
    return {runProcess(TALLOWIN_CLI, args, dir.path()), out / (name + p.bom.suffix),
            out / (name + p.placement.suffix)};
}

// What the checker says of the files; empty when all is as it works out.
std::string checked(const std::filesystem::path& board, const std::filesystem::path& book, const Exported& e,
                    const std::string& profile, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {kChecker,       board.string(),       book.string(),
                                     e.bom.string(), e.placement.string(), profile};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = runProcess(kPython, args);
    return r.exitCode == 0 ? "" : r.out;
}

TW_SAMPLE_TEST(CliAssemblyFiles, RealBoardsInEveryProfileMatchTheBoardFile) {
    TW_REQUIRE_PYTHON_WITH_OPENPYXL();
    int boards = 0;
    for (const char* name : {"kicad_issue23241_partsandattr_real.asc", "kicad_issue23297_real.asc",
                             "kicad_issue23391_synthetic.asc", "kicad_issue23540_test_import_real.asc"}) {
        const auto board = test::padsSample(name);
        if (!std::filesystem::exists(board))
            continue;
        ++boards;
        test::ScratchDir dir;
        const auto book = bomOf(dir, board);
        for (const std::string& profile : assembly::profileNames()) {
            const Exported e = exportIn(dir, board, book, profile);
            ASSERT_EQ(e.run.exitCode, kExitDone) << name << " " << profile << ": " << e.run.out;
            EXPECT_EQ(checked(board, book, e, profile), "") << name << " " << profile;
        }
    }
    if (!boards)
        GTEST_SKIP() << "none of the shared sample boards is here";
}

TEST(CliAssemblyFiles, AFreePcbStyleBoardMarksCorrectionsAndPartsNoMachinePlaces) {
    TW_REQUIRE_PYTHON_WITH_OPENPYXL();
    test::ScratchDir dir;
    const auto book = bomOf(dir, kFreePcbBoard);
    const auto rules =
        dir.write("rotations.csv", "pattern,rotation,dx,dy\r\nSOD123,180,0,0\r\nxtal*,180\r\n");
    const std::vector<std::string> options = {"--rotations", rules.string(), "--virtual", "FID*,MH*"};
    for (const std::string& profile : assembly::profileNames()) {
        std::vector<std::string> more = options;
        more.push_back("--verbose");
        const Exported e = exportIn(dir, kFreePcbBoard, book, profile, more);
        ASSERT_EQ(e.run.exitCode, kExitDone) << profile << ": " << e.run.out;
        EXPECT_EQ(checked(kFreePcbBoard, book, e, profile, options), "") << profile;
        const std::string& said = e.run.stdOut;
        EXPECT_TRUE(
            said.starts_with("15 parts: 10 fitted, 2 not fitted: value NC in the design (1), attribute "
                             "Fitted = No (1)\n3 placed by no machine, in neither file: designator FID* "
                             "(1), designator MH* (1), no pads (1)\n"))
            << said;
        EXPECT_TRUE(
            contains(said, "\ncorrected D1 (SOD123): turned +180, by rotations.csv, line 2 (SOD123)\n"))
            << said;
        EXPECT_TRUE(
            contains(said, "\ncorrected Y1 (XTAL3225): turned +180, by rotations.csv, line 3 (xtal*)\n"));
        EXPECT_TRUE(contains(said, "\ncorrected U1 (SO8): turned -90, by attribute Rotation Offset\n"));
    }
    // Without the patterns the fiducial and the mounting hole are placed; with --include-virtual
    // every part is, the logo without pads too.
    const Exported placed = exportIn(dir, kFreePcbBoard, book, "generic", {"--rotations", rules.string()});
    EXPECT_EQ(checked(kFreePcbBoard, book, placed, "generic", {"--rotations", rules.string()}), "");
    EXPECT_TRUE(contains(placed.run.stdOut, "1 placed by no machine, in neither file: no pads (1)"));
    const Exported all = exportIn(dir, kFreePcbBoard, book, "macrofab", {"--include-virtual"});
    ASSERT_EQ(all.run.exitCode, kExitDone) << all.run.out;
    const std::string xyrs = test::readFileBytes(all.placement);
    EXPECT_TRUE(contains(xyrs, "\r\nLOGO1\t2500.00\t1800.00\t0\t1\t0\t0.00\t0.00\tLOGO\tLOGO\t1\t\r\n"))
        << xyrs;
    EXPECT_TRUE(contains(xyrs, "\r\nR4\t1400.00\t1000.00\t0\t1\t1\t140.00\t50.00\tNC\tO805\t0\t\r\n"))
        << "kept as not populated";
    EXPECT_TRUE(contains(xyrs, "\r\nJ1\t2450.00\t1000.00\t0\t1\t2\t160.00\t60.00\tHDR2\tCONN2\t1\t\r\n"))
        << "through-hole, at the middle of its pads";
}

// A BOM edited by hand that no longer matches the board: nothing is written, the designators named.
TEST(CliAssemblyFiles, FilesThatWouldDisagreeStopTheExportNamingTheDesignators) {
    test::ScratchDir dir;
    const auto book = bomOf(dir, kFreePcbBoard);
    auto workbook = sheet::openXlsx(book);
    sheet::Worksheet& report = workbook->sheet(1);
    bool edited = false;
    for (std::size_t row = 2; row <= report.lastFilledRow(5); ++row)
        if (report.value(row, 5).toText() == "R1,R2,R3,R4,R5") {
            report.setValue(row, 5, Value("R1,r2,R3,R4,R5,R99,C1"));
            edited = true;
        }
    ASSERT_TRUE(edited);
    const auto changed = dir.file("changed-bom.xlsx");
    sheet::saveXlsx(*workbook, changed);
    const auto r =
        runProcess(TALLOWIN_CLI,
                   {"export", "--workbook", changed.string(), "--layout", kFreePcbBoard, "--out-dir", "out"},
                   dir.path());
    EXPECT_EQ(r.exitCode, kExitStopped) << r.out;
    EXPECT_TRUE(contains(r.stdErr,
                         "export stopped; nothing written:\n"
                         "designators in the BOM twice: C1\n"
                         "fitted in the BOM but not in the placement file (not on the board): r2 (R2 "
                         "in the other file), R99\n"
                         "in the placement file but in no fitted BOM line: R2 (r2 in the other file)"))
        << r.stdErr;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

// Without the board: the design's own texts from the workbook's component list.
TEST(CliAssemblyFiles, WithoutABoardTheComponentListHoldsTheDesignsOwnTexts) {
    test::ScratchDir dir;
    // A netlist: a part without a comment is commented by its footprint; a value is a mark only
    // as the netlist writes it.
    const auto made =
        runProcess(TALLOWIN_CLI,
                   {"create-bom", "--software", "Pads2k.dll", "--netlist",
                    std::string(TALLOWIN_TEST_DATA) + "/pads_pcb_freepcb_value_at_footprint.net",
                    "--prefix-mode", "0", "-o", "net-bom.xlsx"},
                   dir.path());
    ASSERT_EQ(made.exitCode, kExitDone) << made.out;
    const auto r =
        runProcess(TALLOWIN_CLI,
                   {"export", "--workbook", "net-bom.xlsx", "--dnp", "2.2K", "--out-dir", "net"}, dir.path());
    ASSERT_EQ(r.exitCode, kExitDone) << r.out;
    EXPECT_TRUE(r.stdOut.starts_with("7 parts: 6 fitted, 1 not fitted: value 2.2k in the design (1)\n"))
        << r.out;
    const std::string bom = test::readFileBytes(dir.file("net") / "net-bom.csv");
    EXPECT_TRUE(contains(bom, "\r\nHDR_1X4,J1,HDR_1X4,1\r\n")) << bom;
    EXPECT_TRUE(contains(bom, "\r\nDNP,R3,O805,1\r\n")) << bom;

    // A PADS board's list: "NC" is what Create BOM wrote, so it marks nothing, and export says so.
    const auto book = bomOf(dir, kFreePcbBoard);
    const auto pads =
        runProcess(TALLOWIN_CLI, {"export", "--workbook", book.string(), "--out-dir", "pads"}, dir.path());
    ASSERT_EQ(pads.exitCode, kExitDone) << pads.out;
    EXPECT_TRUE(contains(pads.stdOut,
                         "15 parts: 15 fitted, 0 not fitted\n15 parts of "
                         "pads_layout_freepcb_style_values_in_part_types-bom.xlsx, sheet \"List "
                         "Report\" read \"NC\", which Create BOM writes for a part without a value: "
                         "taken as fitted; open the design (--layout or --logic) for its own values\n"))
        << pads.stdOut;
}

// A schematic opened with --logic gives the design's own values where the list cannot tell them.
TEST(CliAssemblyFiles, ASchematicGivesItsOwnValues) {
    test::ScratchDir dir;
    dir.write("sch.txt", "*PADS-LOGIC-V9.0* DESIGN EXPORT FILE FROM PADS LOGIC VVX.0\r\n"
                         "*SHT*   1 MAIN -1 $$$NONE\r\n*PART*       ITEMS\r\n"
                         "U1           LM358    100 200 0 0 10 10 10 10 0 1 0 0 0 0\r\n"
                         "\"Default Font\"\r\n\"Default Font\"\r\n\"PCB DECAL\" SO8\r\n\r\n"
                         "R1           RES      300 200 0 0 10 10 10 10 0 2 0 0 0 0\r\n"
                         "\"Default Font\"\r\n\"Default Font\"\r\n\"Value\" NC\r\n\"PCB DECAL\" 0603\r\n\r\n"
                         "C1           CAP      500 200 0 0 10 10 10 10 0 2 0 0 0 0\r\n"
                         "\"Default Font\"\r\n\"Default Font\"\r\n\"Value\" 100n\r\n\"PCB DECAL\" 0402\r\n"
                         "*END*     OF ASCII OUTPUT FILE\r\n");
    const auto made = runProcess(
        TALLOWIN_CLI, {"create-bom", "--software", "Logic", "--logic", "sch.txt", "--prefix-mode", "0"},
        dir.path());
    ASSERT_EQ(made.exitCode, kExitDone) << made.out;
    const auto own = runProcess(
        TALLOWIN_CLI, {"export", "--workbook", "sch-bom.xlsx", "--logic", "sch.txt", "--out-dir", "a"},
        dir.path());
    ASSERT_EQ(own.exitCode, kExitDone) << own.out;
    EXPECT_TRUE(own.stdOut.starts_with("3 parts: 2 fitted, 1 not fitted: value NC in the design (1)\nwrote"))
        << own.stdOut;
    const std::string bom = test::readFileBytes(dir.file("a") / "sch-bom.csv");
    EXPECT_TRUE(contains(bom, "\r\nLM358,U1,SO8,1\r\n")) << bom;
    EXPECT_TRUE(contains(bom, "\r\nDNP,R1,O603,1\r\n")) << bom;
    const auto list =
        runProcess(TALLOWIN_CLI, {"export", "--workbook", "sch-bom.xlsx", "--out-dir", "b"}, dir.path());
    EXPECT_TRUE(
        list.stdOut.starts_with("3 parts: 3 fitted, 0 not fitted\n2 parts of sch-bom.xlsx, sheet \"List "
                                "Report\" read \"NC\""))
        << list.stdOut;
}

TEST(CliAssemblyFiles, WrongCallsAndBadFilesAreRefusedNamingTheOptionFileAndLine) {
    test::ScratchDir dir;
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string message;
    };
    const auto profile =
        dir.write("house.ini", "[bom]\nsuffix = -b.csv\ncolumn = D: designators\n[placement]\n"
                               "suffix = -p.csv\ncolumn = D: designator\nunit = cubit\n");
    const auto rules = dir.write("rot.csv", "SOT23,90\nSOT223,ninety\n");
    const auto book = bomOf(dir, kFreePcbBoard);
    const std::string b = book.string();
    const Case cases[] = {
        {{"export", "--workbook", b, "--profile", "pcbway"},
         kExitUsage,
         "--profile \"pcbway\" is none of the built-in profiles: generic, jlcpcb, macrofab and kicad"},
        {{"export", "--workbook", b, "--profile", "jlcpcb", "--profile-file", profile.string()},
         kExitUsage,
         "give --profile or --profile-file, not both"},
        {{"export", "--workbook", b, "--position", "middle"},
         kExitUsage,
         "--position takes centre or origin"},
        {{"export", "--workbook", b, "--placement-columns", "Ref,Qty"},
         kExitUsage,
         "\"Qty\" is a column of the BOM file"},
        {{"create-bom", "--virtual", "FID*"}, kExitUsage, "--virtual is for export, not create-bom"},
        {{"compare", "--rotations", rules.string()},
         kExitUsage,
         "--rotations is for export and assembly-view"},
        {{"modify", "--include-virtual"}, kExitUsage, "--include-virtual: modify does not take it"},
        {{"export", "--workbook", b, "--layout", kFreePcbBoard, "--profile-file", profile.string(),
          "--out-dir", "o"},
         kExitStopped,
         "house.ini, line 7: takes one of mm, mil, inch: unit = cubit"},
        {{"export", "--workbook", b, "--layout", kFreePcbBoard, "--rotations", rules.string(), "--out-dir",
          "o"},
         kExitStopped,
         "rot.csv, line 2: the rotation \"ninety\" is no number of degrees: SOT223,ninety"},
    };
    for (const Case& c : cases) {
        const auto r = runProcess(TALLOWIN_CLI, c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exit) << r.out;
        EXPECT_TRUE(contains(r.stdErr, c.message)) << r.stdErr;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("o")));
}

} // namespace
} // namespace tw
