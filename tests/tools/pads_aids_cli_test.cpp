// The real tallowin-cli running rename, align and find: exit codes, what it prints, the design
// it saves and the report it writes.

#include "cli/exit_codes.h"
#include "common/text_encoding.h"
#include "hosts/pads/document.h"
#include "support/test_support.h"
#include "tools/saved_design_lines.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Each test starts the command line as a separate process and judges it from outside: by its exit
// code, its two output streams and the files left on disk. Rename and align work on a copy of a
// data file in a scratch folder, so the original serves afterwards as the reference for byte and
// line comparisons. The find table passes the data files themselves, and its last step checks on a
// copy that find writes nothing back. A rename without a report folder leaves its report in the
// working folder, which is why that test collects and deletes it as it goes.
const std::string kBoard = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_label_alignment_cases.asc";
const std::string kSchematic = std::string(TALLOWIN_TEST_DATA) + "/pads_logic_renumber_cases.txt";

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// The reports the command line says it wrote into its working folder; the test leaves none there.
std::vector<std::filesystem::path> takeReports(const std::string& out) {
    std::vector<std::filesystem::path> files;
    // A line counts only when it starts with the prefix, which is 16 characters long with its
    // final space, so substr(16) is the bare path. The files are listed here and not removed; that
    // is left to the caller.
    for (const std::string& l : test::splitLines(out))
        if (l.rfind("report written: ", 0) == 0)
            files.emplace_back(l.substr(16));
    return files;
}

TEST(PadsAidsCli, RenameSavesTheNewNamesAndAlwaysSaysWhereTheReportWent) {
    test::ScratchDir dir;
    const auto design = dir.write("sch.txt", test::readFileBytes(kSchematic));
    const auto out = dir.file("new.txt");
    // Four parts are selected and three get new names: numbers start at 1 for each letter, giving
    // R1, R2 and C1. R7 would become R1, which is taken by then, so it keeps its name.
    const auto r = test::runProcess(
        TALLOWIN_CLI, {"rename", "--software", "Logic", "--logic", design.string(), "--select", "R5,R9,C3,R7",
                       "--renumber-prefix", "", "--renumber-start", "1", "--design-out", out.string()});
    const auto reports = takeReports(r.out);
    ASSERT_EQ(reports.size(), 1u) << r.out;
    // The report is in GB18030 and is turned into UTF-8 before its text is searched.
    const std::string report = toUtf8(test::readFileBytes(reports[0]), Encoding::Gb18030);
    // Removed before the exit code is asserted, since a failing ASSERT leaves the test at once and
    // the report would stay in the working folder.
    std::filesystem::remove(reports[0]);
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_EQ(reports[0].filename(), "temp.txt");
    EXPECT_TRUE(contains(report, "R7\tRES\t ***Not Changed ***  Part Number: R1 Already In Use.\r\n"))
        << report;
    EXPECT_TRUE(contains(report, "Total part numbers changed:  3 \r\n")) << report;
    EXPECT_EQ(test::readFileBytes(design), test::readFileBytes(kSchematic)) << "saved elsewhere";
    // Reading the result back through the document class shows that the saved file still parses,
    // which a text search would not.
    const auto again = pads::Document::open(out);
    for (const char* ref : {"R1", "R2", "C1", "R7"})
        EXPECT_TRUE(again->find(ref)) << ref;
    // Three part lines and the two connections that name R5, R9 and C3.
    EXPECT_EQ(test::changedLines(test::readFileBytes(kSchematic), test::readFileBytes(out)).size(), 5u);

    // Nothing selected: the report is written all the same (in this one test: it is one file).
    const auto none =
        test::runProcess(TALLOWIN_CLI, {"rename", "--software", "Logic", "--logic", design.string(),
                                        "--renumber-prefix", "", "--renumber-start", "1"});
    const auto written = takeReports(none.out);
    // Deleted in a loop ahead of the checks because the number of reports is not yet known to be
    // one.
    for (const auto& f : written)
        std::filesystem::remove(f);
    EXPECT_EQ(none.exitCode, cli::kExitDone) << none.out;
    EXPECT_EQ(written.size(), 1u) << none.out;
    EXPECT_TRUE(contains(none.out, " No Parts Changed Or All Part Numbers Are Already In Use.")) << none.out;
    EXPECT_EQ(test::readFileBytes(design), test::readFileBytes(kSchematic)) << "an unchanged design stays";
}

// temp.txt is the only record of the old names: when it cannot be written, nothing is renamed.
TEST(PadsAidsCli, RenameStopsBeforeTheDesignWhenTheReportCannotBeWritten) {
    test::ScratchDir dir;
    const auto design = dir.write("sch.txt", test::readFileBytes(kSchematic));
    // A file cannot be opened for writing where a folder stands, whatever rights the test runs
    // with, so the failure is certain.
    std::filesystem::create_directories(dir.path() / "reports" / "temp.txt"); // a folder in its place
    const auto r = test::runProcess(TALLOWIN_CLI, {"rename", "--software", "Logic", "--logic",
                                                   design.string(), "--select", "R5", "--renumber-start", "1",
                                                   "--report-dir", (dir.path() / "reports").string()});
    EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
    // The path in the error output ties the stop to the report and not to some other failure.
    EXPECT_TRUE(contains(r.stdErr, (dir.path() / "reports" / "temp.txt").string() + ": ")) << r.out;
    EXPECT_TRUE(contains(r.stdErr, "no part was renamed")) << r.out;
    EXPECT_FALSE(contains(r.out, "saved")) << r.out;
    EXPECT_EQ(test::readFileBytes(design), test::readFileBytes(kSchematic));
}

TEST(PadsAidsCli, AlignSavesTheLabelLinesOnly) {
    struct Case {
        const char* answer;
        const char* message;
    };
    const Case cases[] = {
        {"yes", "PCB调整了2个元件 Ref.Des. 的位置!!!"},
        {"no", "PCB调整了2个元件 Value 的位置!!!"},
    };
    // A fresh folder for each answer, so the second run starts from labels that the first has not
    // moved.
    for (const auto& c : cases) {
        test::ScratchDir dir;
        const auto board = dir.write("board.asc", test::readFileBytes(kBoard));
        const auto out = dir.file("new.asc");
        const auto r = test::runProcess(TALLOWIN_CLI, {"align", "--software", "Layout", "--layout",
                                                       board.string(), "--select", "J1,R4", "--center-refdes",
                                                       c.answer, "--design-out", out.string()});
        // ASSERT, because the saved file read below may not exist after a failed run.
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
        EXPECT_TRUE(contains(r.out, c.message)) << r.out;
        const auto changed = test::changedLines(test::readFileBytes(kBoard), test::readFileBytes(out));
        // The message counts parts and this counts lines: one for R4 and two for J1 make three,
        // whichever answer is given.
        EXPECT_EQ(changed.size(), 3u) << "R4's chosen label, both of J1's";
        for (const auto& line : changed)
            EXPECT_EQ(line.before.rfind("VALUE ", 0), 0u) << line.before;
    }
}

// No board is passed, yet the message asks for the Layout software: the software text is checked
// before a missing design is reported.
TEST(PadsAidsCli, AlignWithOtherSoftwareStops) {
    const auto r = test::runProcess(TALLOWIN_CLI, {"align", "--software", "Logic", "--center-refdes", "yes"});
    EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
    EXPECT_TRUE(contains(r.out, "请选择Layout软件!!!")) << r.out;
}

TEST(PadsAidsCli, FindPrintsThePartItsSideAndTheLayers) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        // Each text must occur somewhere in the standard output; order and surrounding text are
        // not checked.
        std::vector<std::string> said;
    };
    // The board holds both R1 and R10, so the R1 row also shows that the name is matched whole. An
    // empty name stops the command, while an unknown one such as R99 still ends as done. For a
    // part that is found, the active and the visible layer are both on its side; for R99 they
    // differ, 1 Top and Bottom.
    const Case cases[] = {
        {{"--software", "Layout", "--layout", kBoard, "--find", "R10"},
         cli::kExitDone,
         {"PADS Layout: R10 on the bottom side at 1500, 500", "active layer: 2 Bottom",
          "visible layers: Bottom"}},
        {{"--software", "Layout", "--layout", kBoard, "--find", "R1"},
         cli::kExitDone,
         {"PADS Layout: R1 on the top side at 100, 100", "active layer: 1 Top", "visible layers: Top"}},
        {{"--software", "Logic", "--logic", kSchematic, "--find", "U3"},
         cli::kExitDone,
         {"PADS Logic: U3 on sheet 1 MAIN"}},
        {{"--software", "Logic", "--logic", kSchematic, "--find", ""},
         cli::kExitStopped,
         {"没有对应元件可以选择"}},
        {{"--software", "Layout", "--layout", kBoard, "--find", "R99"},
         cli::kExitDone,
         {"PADS Layout: no part \"R99\" found", "active layer: 1 Top", "visible layers: Bottom"}},
        {{"--software", "Layout", "--find", "R1"}, cli::kExitStopped, {"请打开Layout软件"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"find"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = test::runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, c.exit) << r.out;
        for (const auto& s : c.said)
            EXPECT_TRUE(contains(r.out, s)) << s << "\n" << r.out;
    }
    // The design is only looked at: nothing is saved.
    test::ScratchDir dir;
    // A copy is needed here: had find run on the data file itself, the comparison would set that
    // file against itself and could not fail.
    const auto board = dir.write("board.asc", test::readFileBytes(kBoard));
    test::runProcess(TALLOWIN_CLI,
                     {"find", "--software", "Layout", "--layout", board.string(), "--find", "R1"});
    EXPECT_EQ(test::readFileBytes(board), test::readFileBytes(kBoard));
}

} // namespace
} // namespace tw
