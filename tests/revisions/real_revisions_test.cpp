// A pair of real revisions: the 253-part board of the shared samples, copied and edited the ways a
// board changes between revisions (a value edited, two values swapped, a part moved, one removed,
// one added, one on another decal, one replaced), compared through the real tallowin-cli; and the
// board against Create BOM's own workbook of it.

#include "cli/exit_codes.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tw {
namespace {

using test::runProcess;

const std::string kBoard = std::string(TALLOWIN_SAMPLES) + "/pads/kicad_issue23241_partsandattr_real.asc";

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The next revision of the board, as its designer would have exported it.
std::string nextRevision(std::string board) {
    const std::string r1 =
        "R1              RES0805 21336000 108966000 270.000 G M 0 -1 0 -1 2\n"
        "VALUE    -2667000     5715000   0.000  1     3810000      381000 N   LEFT     UP\n"
        "Part Type\n"
        "VALUE     -497898     1940719   0.000  1     1905000      381000 N   LEFT   DOWN\n"
        "Ref.Des.\n";
    std::string r900 = r1;
    replaceOnce(r900, "R1              RES0805 21336000 108966000",
                "R900            RES0805 41336000 108966000");
    replaceOnce(board, r1, r1 + r900);
    replaceOnce(board, "ATTRIBUTE VALUES\n{\n", "ATTRIBUTE VALUES\n{\nPART R900\n{\nValue 10K\n}\n");
    replaceOnce(board, "PART R1\n{\nTolerance 5%\nValue 4.7K\n}", "PART R1\n{\nTolerance 5%\nValue 2.2K\n}");
    replaceOnce(board, "PART R5\n{\nTolerance 5%\nValue 10K\n}", "PART R5\n{\nTolerance 5%\nValue 4.7K\n}");
    replaceOnce(board, "PART R6\n{\nTolerance 5%\nValue 4.7K\n}", "PART R6\n{\nTolerance 5%\nValue 10K\n}");
    // 100 mil to the right: 3,810,000 BASIC units.
    replaceOnce(board, "R7              RES0805 27432000 100584000",
                "R7              RES0805 31242000 100584000");
    replaceOnce(board, "R8              RES0805 27432000", "R8              MBRX0560-TP 27432000");
    replaceOnce(board, "R3              RES0805 21336000", "R3              MMSZ5260BT1 21336000");
    replaceOnce(board, "PART R3\n{\nTolerance 5%\nValue 0\n}", "PART R3\n{\nTolerance 5%\nValue 43V\n}");
    const std::string r2 = "R2              RES0805 21336000 100584000";
    const auto at = board.find(r2);
    EXPECT_NE(at, std::string::npos);
    std::size_t end = at;
    for (int line = 0; line < 5; ++line)
        end = board.find('\n', end) + 1;
    board.erase(at, end - at);
    replaceOnce(board, "PART R2\n{\nTolerance 5%\nValue 10K\n}\n", "");
    return board;
}

std::vector<std::string> kindsAndDesignators(const std::string& tsv) {
    std::vector<std::string> out;
    std::istringstream lines(tsv);
    for (std::string l; std::getline(lines, l);) {
        if (l.starts_with("line "))
            continue;
        const auto tab = l.find('\t');
        out.push_back(l.substr(0, l.find('\t', tab + 1)));
    }
    return out;
}

TW_SAMPLE_TEST(RealRevisions, EveryEditOfTheBoardIsListedAndNothingElse) {
    if (!std::filesystem::exists(kBoard))
        GTEST_SKIP() << "no shared sample " << kBoard;
    test::ScratchDir dir;
    const auto revA = dir.file("board-rev-a.asc"), revB = dir.file("board-rev-b.asc");
    std::filesystem::copy_file(kBoard, revA);
    std::ofstream(revB, std::ios::binary) << nextRevision(test::readFileBytes(kBoard));

    const auto r = runProcess(TALLOWIN_CLI, {"diff", revA.string(), revB.string(), "--tsv", "--exit-code"});
    ASSERT_EQ(r.exitCode, cli::kExitDiffer) << r.out;
    EXPECT_EQ(
        kindsAndDesignators(r.stdOut),
        (std::vector<std::string>{"changed value\tR1", "removed\tR2", "replaced\tR3", "changed attribute\tR3",
                                  "changed value\tR5", "changed value\tR6", "moved\tR7", "changed decal\tR8",
                                  "changed attribute\tR8", "added\tR900"}));
    EXPECT_NE(r.stdOut.find("\nmoved\tR7\t10K\tO805\t10K\tO805\tmoved 100 mil: (720, 2640) → (820, 2640)\n"),
              std::string::npos)
        << r.stdOut;
    EXPECT_NE(r.stdOut.find("\tPart Type: RES0805 → MMSZ5260BT1\n"), std::string::npos) << r.stdOut;
    EXPECT_TRUE(r.stdErr.starts_with("1 added, 1 removed, 5 changed, 1 replaced; ")) << r.stdErr;
    // The swap leaves the 4.7K and 10K lines as long as they were, with a designator in and out each.
    EXPECT_NE(r.stdOut.find("line changed\t4.7K\tO805\t"), std::string::npos) << r.stdOut;
    EXPECT_EQ(test::readFileBytes(revA), test::readFileBytes(kBoard));
}

TW_SAMPLE_TEST(RealRevisions, CreateBomsWorkbookAgainstItsBoardDiffersInNothing) {
    if (!std::filesystem::exists(kBoard))
        GTEST_SKIP() << "no shared sample " << kBoard;
    test::ScratchDir dir;
    const auto bom = dir.file("bom.xlsx");
    const auto made = runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Layout", "--layout", kBoard,
                                                "--placement-report", "no", "-o", bom.string()});
    ASSERT_EQ(made.exitCode, cli::kExitDone) << made.out;
    for (const auto& sheet : {"BOM Report", "List Report"}) {
        const auto r = runProcess(TALLOWIN_CLI, {"diff", bom.string(), kBoard, "--sheet", sheet,
                                                 "--exit-code", "-o", dir.file("d.xlsx").string()});
        EXPECT_EQ(r.exitCode, cli::kExitDone) << sheet << ": " << r.out;
        EXPECT_TRUE(
            r.stdOut.ends_with("0 added, 0 removed, 0 changed, 0 replaced; 0 lines new, 0 lines gone\n"))
            << r.out;
    }
}

} // namespace
} // namespace tw
