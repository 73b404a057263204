// tallowin-cli diff as a script sees it: the summary, the exit codes (0 compared, 3 differ under
// --exit-code, 1 a side unreadable, 2 a wrong call), the tab-separated lines, the workbook read back
// with openpyxl, and neither side touched.

#include "cli/exit_codes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tw {
namespace {

using test::runProcess;

const std::string kData = TALLOWIN_TEST_DATA;
const std::string kPython = "/usr/bin/python3";
const std::string kNetA = kData + "/revisions_netlist_rev_a.net";
const std::string kNetB = kData + "/revisions_netlist_rev_b_every_kind_of_change.net";
const std::string kSummaryAB = "2 added, 1 removed, 2 changed, 1 replaced; 3 lines new, 2 lines gone\n";
const std::string kSummarySame = "0 added, 0 removed, 0 changed, 0 replaced; 0 lines new, 0 lines gone\n";

test::ProcessResult diff(std::vector<std::string> args, const std::filesystem::path& folder = {}) {
    args.insert(args.begin(), "diff");
    return runProcess(TALLOWIN_CLI, args, folder);
}

TEST(CliDiff, TheSummaryAndTheExitCodes) {
    test::ScratchDir dir;
    const auto out = dir.file("ab.xlsx").string();
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string stdOut;
    } cases[] = {
        {{kNetA, kNetB, "-o", out}, cli::kExitDone, "saved " + out + "\n" + kSummaryAB},
        {{kNetA, kNetB, "-o", out, "--exit-code"}, cli::kExitDiffer, "saved " + out + "\n" + kSummaryAB},
        {{kNetA, kNetA, "-o", out, "--exit-code"}, cli::kExitDone, "saved " + out + "\n" + kSummarySame},
    };
    for (const auto& c : cases) {
        const auto r = diff(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << r.out;
        EXPECT_EQ(r.stdOut, c.stdOut);
        EXPECT_EQ(r.stdErr, "");
    }
}

TEST(CliDiff, TheWorkbookIsNamedAfterNewInTheCurrentFolderAndNeitherSideIsTouched) {
    test::ScratchDir dir;
    const auto a = dir.file("rev-a.net"), b = dir.file("rev-b.net");
    std::filesystem::copy_file(kNetA, a);
    std::filesystem::copy_file(kNetB, b);
    const auto before = std::filesystem::last_write_time(a);
    const auto r = diff({a.string(), b.string()}, dir.path());
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_EQ(r.stdOut, "saved rev-b-diff.xlsx\n" + kSummaryAB);
    EXPECT_TRUE(std::filesystem::exists(dir.file("rev-b-diff.xlsx")));
    EXPECT_EQ(test::readFileBytes(a), test::readFileBytes(kNetA));
    EXPECT_EQ(test::readFileBytes(b), test::readFileBytes(kNetB));
    EXPECT_EQ(std::filesystem::last_write_time(a), before);
}

TEST(CliDiff, TabSeparatedLinesAloneOnStandardOutput) {
    test::ScratchDir dir;
    const auto r = diff({kNetA, kNetB, "--tsv", "--build", "3"}, dir.path());
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_EQ(r.stdErr, kSummaryAB);
    EXPECT_TRUE(r.stdOut.starts_with("changed value\tC2\t104\tO603\t105\tO603\t\n")) << r.stdOut;
    EXPECT_NE(r.stdOut.find("\nline gone\t4.7K\tO603\t1\t0\t-1\t\tR3\t\t3\n"), std::string::npos) << r.stdOut;
    EXPECT_EQ(std::count(r.stdOut.begin(), r.stdOut.end(), '\n'), 7 + 8);
    // The lines are the result: no workbook without -o.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A side that cannot be read stops with its name, exit 1, and the result file stays as it was.
TEST(CliDiff, AnUnreadableSideStopsAndTheOldResultStays) {
    test::ScratchDir dir;
    const auto out = dir.write("kept.xlsx", "an earlier result");
    const auto notes = dir.write("notes.txt", "Shopping list\nmilk\n");
    const auto board = kData + "/revisions_board_rev_a.asc";
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{kNetA, dir.file("missing.net").string()}, dir.file("missing.net").string() + ": cannot open"},
        {{notes.string(), kNetA}, notes.string() + ": neither a workbook nor a netlist or PADS design"},
        {{kNetA, board, "--new-software", "Allegro.dll"},
         board + " looks like a PADS Layout board: choose Layout"},
        {{kNetA, kData + "/pads_layout_without_parts.asc"}, "No Components Export!!!"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", out.string()});
        const auto r = diff(args);
        EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
        EXPECT_NE(r.stdErr.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(test::readFileBytes(out), "an earlier result");
    }
}

TEST(CliDiff, WrongCallsExitTwoNamingWhatIsWrong) {
    test::ScratchDir dir;
    const auto b = dir.file("b.net");
    std::filesystem::copy_file(kNetB, b);
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{kNetA}, "diff needs two files: diff OLD NEW"},
        {{kNetA, kNetB, kNetA}, "diff takes OLD and NEW, not a further \"" + kNetA + "\""},
        {{"", kNetB}, "OLD needs a file name, not \"\""},
        {{kNetA, b.string(), "-o", b.string()}, "the workbook would be saved over NEW " + b.string()},
        {{kNetA, kNetB, "-o", "out.csv"}, "the workbook is saved as .xlsx"},
        {{kNetA, kNetB, "--build", "0"}, "--build takes a whole number of boards from 1, not \"0\""},
        {{kNetA, kNetB, "--build", "2.5"}, "--build takes a whole number"},
        {{kNetA, kNetB, "--move-tolerance", "-1"}, "--move-tolerance takes a distance of 0 or more"},
        {{kNetA, kNetB, "--old-software", "Eagle"},
         "--old-software \"Eagle\" is none of Create BOM's software"},
        {{kNetA, kNetB, "--layout", kNetA}, "--layout is not for diff"},
        {{kNetA, kNetB, "--netlist", kNetA}, "--netlist: diff asks no such question"},
        {{kNetA, kNetB, "--dry-run"}, "--dry-run: diff does not take it"},
    };
    for (const auto& c : cases) {
        const auto r = diff(c.args, dir.path());
        EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
        EXPECT_NE(r.stdErr.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.stdErr.find("usage: tallowin-cli diff OLD NEW [options]"), std::string::npos) << r.out;
    }
    EXPECT_EQ(test::readFileBytes(b), test::readFileBytes(kNetB));
}

TEST(CliDiff, TheWorkbookAsOpenpyxlReadsIt) {
    if (!std::filesystem::exists(kPython))
        GTEST_SKIP() << "no " << kPython << " to read the workbook with openpyxl";
    test::ScratchDir dir;
    const auto out = dir.file("ab.xlsx");
    ASSERT_EQ(diff({kNetA, kNetB, "--build", "10", "-o", out.string()}).exitCode, cli::kExitDone);
    const auto r =
        runProcess(kPython, {std::string(TALLOWIN_TESTS_DIR) + "/revisions/diff_rows.py", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string names =
        "revisions_netlist_rev_a.net → revisions_netlist_rev_b_every_kind_of_change.net";
    // Quantities, differences and numbers are numbers; decals such as "0603" stay texts.
    const std::string expected =
        "sheets: Changes, Lines\n"
        "Changes: filter A1:H8, titles $1:$1, header " +
        names +
        "\n"
        "Changes 1 DCDCDC bold: \"No.\"|\"Change\"|\"Designator\"|\"Old value\"|\"Old decal\"|\"New value\"|"
        "\"New decal\"|\"Details\"\n"
        "Changes 2 FFE664: #1|\"changed value\"|\"C2\"|\"104\"|\"O603\"|\"105\"|\"O603\"|\n"
        "Changes 3 FFE664: #2|\"changed decal\"|\"C3\"|\"103\"|\"O603\"|\"103\"|\"O805\"|\n"
        "Changes 4 -: #3|\"repeated\"|\"D1\"|||\"1N4148\"|\"SOD123\"|\"2 times in "
        "revisions_netlist_rev_b_every_kind_of_change.net (new)\"\n"
        "Changes 5 64DC64: #4|\"added\"|\"D1\"|||\"1N4148\"|\"SOD123\"|\n"
        "Changes 6 FF6464: #5|\"removed\"|\"R2\"|\"10K\"|\"O603\"|||\n"
        "Changes 7 FFE664: #6|\"replaced\"|\"R3\"|\"4.7K\"|\"O603\"|\"22K\"|\"O805\"|\n"
        "Changes 8 64DC64: #7|\"added\"|\"R4\"|||\"10K\"|\"O603\"|\n"
        "Lines: filter A1:K10, titles $1:$1, header " +
        names +
        "\n"
        "Lines 1 DCDCDC bold: \"No.\"|\"Class\"|\"Value\"|\"Decal\"|\"Old qty\"|\"New qty\"|\"Difference\"|"
        "\"Designators in\"|\"Designators out\"|\"To order\"|\"To return\"\n"
        "Lines 2 -: #1|\"Chip\"|\"LM358\"|\"SOIC8\"|#1|#1|#0||||\n"
        "Lines 3 FFE664: #2|\"Resister\"|\"10K\"|\"O603\"|#2|#2|#0|\"R4\"|\"R2\"||\n"
        "Lines 4 64DC64: #3|\"Resister\"|\"22K\"|\"O805\"|#0|#1|#1|\"R3\"||#10|\n"
        "Lines 5 FFE664: #4|\"Capacitor\"|\"104\"|\"O603\"|#2|#1|#-1||\"C2\"||#10\n"
        "Lines 6 64DC64: #5|\"Capacitor\"|\"105\"|\"O603\"|#0|#1|#1|\"C2\"||#10|\n"
        "Lines 7 64DC64: #6|\"Capacitor\"|\"103\"|\"O805\"|#0|#1|#1|\"C3\"||#10|\n"
        "Lines 8 FFE664: #7|\"Diode\"|\"1N4148\"|\"SOD123\"|#1|#2|#1|\"D1\"||#10|\n"
        "Lines 9 FF6464: #8|\"Resister\"|\"4.7K\"|\"O603\"|#1|#0|#-1||\"R3\"||#10\n"
        "Lines 10 FF6464: #9|\"Capacitor\"|\"103\"|\"O603\"|#1|#0|#-1||\"C3\"||#10\n";
    EXPECT_EQ(r.stdOut, expected);
}

} // namespace
} // namespace tw
