// Compare through the real tallowin-cli: a BOM made by create-bom against the same design and
// against it edited (a value changed, a decal changed, a part added, a part removed), for a
// netlist, a PADS board and a PADS schematic, the saved workbook read back with openpyxl.

#include "cli/exit_codes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::runProcess;

// The TALLOWIN_ macros are not defined here: the build has to supply the folders of the test data
// and scripts and the path of the program.
const std::string kData = TALLOWIN_TEST_DATA;
const std::string kPython = "/usr/bin/python3";

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Runs a script from the tests folder and returns what it printed. A failing script is recorded
// with its output but does not end the test, so the caller's own checks still run on that text.
std::string openpyxl(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> all{std::string(TALLOWIN_TESTS_DIR) + "/" + script};
    all.insert(all.end(), args.begin(), args.end());
    const auto r = runProcess(kPython, all);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r.out;
}

// One way of giving a design to the program. The original and the edited file go through the same
// option; createAnswers holds extra arguments for create-bom only, and compare never gets them.
struct Design {
    const char* name;
    const char* software;
    const char* option; // how the design is given
    const char* original;
    const char* edited;
    std::vector<std::string> createAnswers;
};

const std::vector<Design> kDesigns = {
    {"Netlist",
     "Protel99se",
     "--netlist",
     "compare_design.net",
     "compare_design_edited_7_line_entries.net",
     {"--prefix-mode", "0"}},
    {"Board",
     "Layout",
     "--layout",
     "compare_board.asc",
     "compare_board_edited.asc",
     {"--placement-report", "no"}},
    {"Schematic", "Logic", "--logic", "compare_schematic.txt", "compare_schematic_edited.txt", {}},
};

// GoogleTest finds this by argument lookup and prints the design's name for a parameter in place
// of its raw bytes.
void PrintTo(const Design& d, std::ostream* os) {
    *os << d.name;
}

class CliCompare : public ::testing::TestWithParam<Design> {
protected:
    // Makes the BOM workbook that each test compares against. A skip or a failed ASSERT in SetUp
    // keeps the test body from running, so no test goes on without a workbook.
    void SetUp() override {
        if (!std::filesystem::exists(kPython))
            GTEST_SKIP() << "no " << kPython << " to read the workbooks with openpyxl";
        const Design& d = GetParam();
        std::vector<std::string> args{
            "create-bom", "--software", d.software, d.option, kData + "/" + d.original, "-o", bom.string()};
        args.insert(args.end(), d.createAnswers.begin(), d.createAnswers.end());
        const auto r = runProcess(TALLOWIN_CLI, args);
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    }

    // Always compares against the BOM made from the original design; only the design file varies.
    // The result goes to its own path, so the BOM workbook stays available for a later look at
    // what changed.
    test::ProcessResult compare(const char* design, const std::filesystem::path& out) {
        const Design& d = GetParam();
        return runProcess(TALLOWIN_CLI, {"compare", "--software", d.software, "--workbook", bom.string(),
                                         d.option, kData + "/" + design, "-o", out.string()});
    }

    // dir has to be declared before bom: members are initialised in the order of declaration, and
    // the path of bom is taken from dir.
    test::ScratchDir dir;
    std::filesystem::path bom = dir.file("bom.xlsx");
};

TEST_P(CliCompare, TheSameDesignMarksNothing) {
    const auto out = dir.file("compared.xlsx");
    const auto r = compare(GetParam().original, out);
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(contains(r.out, "对比结束!!!\n")) << r.out;
    const std::string seen = openpyxl("compare/compare_marks.py", {out.string()});
    // The newline straight after the space is part of the check: the list of marks must be empty,
    // not merely present.
    EXPECT_TRUE(contains(seen, "\nmarked: \n")) << seen;
    EXPECT_TRUE(contains(seen, "\nmisaligned rows: \n")) << seen;
}

// The expected text is the same for the three designs, so their edited files have to carry the
// same edits to the same designators. A change to one of them needs the same change in the others.
TEST_P(CliCompare, EveryEditIsMarked) {
    const auto out = dir.file("compared.xlsx");
    const auto r = compare(GetParam().edited, out);
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(contains(r.out, "对比结束!!!\n")) << r.out;
    const std::string seen = openpyxl("compare/compare_marks.py", {out.string()});
    EXPECT_TRUE(contains(seen, "sheets: BOM Report, Compare, Change Report\n")) << seen;
    EXPECT_TRUE(contains(seen, "header: No.|xls序号|xls封装|xls参数||PCB序号|PCB封装|PCB参数\n")) << seen;
    EXPECT_TRUE(contains(seen, "header look: DCDCDC bold 9\n")) << seen;
    // R1's value and C2's decal differ on both sides; R2 is only in the BOM, R9 only in the design.
    EXPECT_TRUE(contains(seen, "marked: B:R2 C:C2 C:R2 D:R1 D:R2 F:R9 G:C2 G:R9 H:R1 H:R9\n")) << seen;
    EXPECT_TRUE(contains(seen, "misaligned rows: \n")) << seen;
    // Row 1 is the header, so H6 means five designators below it, counting R9, which is found only
    // in the design.
    EXPECT_TRUE(contains(seen, "filter: A1:H6\n")) << seen;
}

TEST_P(CliCompare, OnlyTheSecondSheetIsRewritten) {
    const auto out = dir.file("compared.xlsx");
    ASSERT_EQ(compare(GetParam().edited, out).exitCode, cli::kExitDone);
    const std::vector<std::string> kept{"BOM Report", "Change Report"};
    // Prints the cells of the two kept sheets and cuts off the first line, the list of sheet
    // names. That line would differ even when the cells are equal, because comparing gives the
    // second sheet the name Compare.
    auto dump = [&](const std::filesystem::path& p) {
        std::vector<std::string> args{p.string()};
        args.insert(args.end(), kept.begin(), kept.end());
        std::string s = openpyxl("bom/workbook_cells.py", args);
        return s.substr(s.find('\n')); // past the sheet names, which differ in the second
    };
    EXPECT_EQ(dump(out), dump(bom));
}

// The lambda turns the design's name into the end of the test name, so a name has to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Compare, CliCompare, ::testing::ValuesIn(kDesigns),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CliCompareStops, WithAMessageAndNothingSaved) {
    test::ScratchDir dir;
    const auto out = dir.file("compared.xlsx");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // The first case gives no workbook either, yet it must report the software: an unsuitable
    // source has to be named even when more is missing.
    const Case cases[] = {
        {"Altium Designer is not a Compare source",
         {"--software", "Altium Designer", "--netlist", kData + "/compare_design.net"},
         "请选择对应软件!!!\n"},
        {"no workbook open",
         {"--software", "Protel99se", "--netlist", kData + "/compare_design.net"},
         "Excel没有运行,请先打开要对比的BOM工作簿!!!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"compare"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", out.string()});
        const auto r = runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
        EXPECT_TRUE(contains(r.out, c.message)) << r.out;
        // Both cases share one output path, and neither may leave a file there.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace tw
