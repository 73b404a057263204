// Calls of the real tallowin-cli as scripts make them, right and wrong: the exit code, the stream
// each message goes to, and what is (not) written.

#include "cli/exit_codes.h"
#include "command/questions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <optional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tw {
namespace {

using test::runProcess;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

const std::string kBoard = std::string(TALLOWIN_EXAMPLES) + "/board.net";
const std::string kPcad = std::string(TALLOWIN_TEST_DATA) + "/pcad_indented_entries.net";
const std::string kData = TALLOWIN_TEST_DATA;
const std::string kAlignBoard = kData + "/pads_layout_label_alignment_cases.asc";

// Every call runs in a fresh folder holding a copy of the example netlist as "board.net".
TEST(CliCalls, ExitCodeStreamAndFilesOfEachCall) {
    struct Call {
        const char* what;
        std::vector<std::string> args;
        int exit;
        const char* says;       // in the call's messages; on standard error too unless it ran to its end
        const char* written;    // a file the call leaves in its folder, or null
        const char* notWritten; // a file it must not leave, or null
    };
    const int usage = cli::kExitUsage;
    const int stopped = cli::kExitStopped;
    const int done = cli::kExitDone;
    const Call calls[] = {
        {"a netlist read as the wrong format",
         {"create-bom", "--software", "Protel99se", "--netlist", kPcad, "-o", "bom.xlsx"},
         stopped,
         "looks like a PCAD netlist: choose Pcad.dll",
         nullptr,
         "bom.xlsx"},
        {"unknown software, the valid texts listed",
         {"create-bom", "--software", "pcad.dll", "--netlist", "board.net"},
         usage,
         "\"Pcad.dll\", \"Pads2k.dll\"",
         nullptr,
         "board-bom.xlsx"},
        {"-o naming the netlist",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "board.net"},
         usage,
         "--netlist board.net",
         nullptr,
         nullptr},
        {"-o naming the netlist another way",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "./sub/../board.net"},
         usage,
         "--netlist",
         nullptr,
         nullptr},
        {"-o not .xlsx",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "bom.csv"},
         usage,
         "\".xlsx\"",
         nullptr,
         "bom.csv"},
        {"-o empty",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", ""},
         usage,
         "-o",
         nullptr,
         "board-bom.xlsx"},
        {"no -o: saved as the design's name in the current folder",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--prefix-mode", "0"},
         done,
         "saved board-bom.xlsx",
         "board-bom.xlsx",
         nullptr},
        {"--option=value",
         {"create-bom", "--software=Altium Designer", "--netlist=board.net", "--prefix-mode=0",
          "--output=out.xlsx"},
         done,
         "saved out.xlsx",
         "out.xlsx",
         "board-bom.xlsx"},
        {"a value with an equals sign kept whole",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--prefix-mode", "0", "-o",
          "a=b.xlsx"},
         done,
         "saved a=b.xlsx",
         "a=b.xlsx",
         nullptr},
        {"bad prefix answer",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--prefix-mode", "abc"},
         usage,
         "--prefix-mode",
         nullptr,
         "board-bom.xlsx"},
        {"empty prefix answer, which the box would ignore",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--prefix-mode="},
         usage,
         "--prefix-mode",
         nullptr,
         "board-bom.xlsx"},
        {"a Yes/No answer other than yes or no",
         {"create-bom", "--software", "Layout", "--layout", "board.net", "--placement-report", "Yes"},
         usage,
         "--placement-report",
         nullptr,
         nullptr},
        {"the netlist not given",
         {"create-bom", "--software", "Protel99se"},
         usage,
         "--netlist",
         nullptr,
         nullptr},
        {"the netlist given empty",
         {"create-bom", "--software", "Protel99se", "--netlist", ""},
         usage,
         "--netlist",
         nullptr,
         nullptr},
        {"no board for Layout",
         {"create-bom", "--software", "Layout"},
         usage,
         "--layout or --design",
         nullptr,
         nullptr},
        {"an answer given twice",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--prefix-mode", "0",
          "--prefix-mode=1"},
         usage,
         "--prefix-mode is given twice",
         nullptr,
         "board-bom.xlsx"},
        {"-o and --output both",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "a.xlsx", "--output",
          "b.xlsx"},
         usage,
         "--output is given twice",
         nullptr,
         "a.xlsx"},
        {"--software twice",
         {"create-bom", "--software", "Layout", "--software", "Protel99se", "--netlist", "board.net"},
         usage,
         "--software is given twice",
         nullptr,
         "board-bom.xlsx"},
        {"-o naming the workbook compared",
         {"compare", "--software", "Layout", "--workbook", "bom.xlsx", "--layout", "board.asc", "-o",
          "bom.xlsx"},
         usage,
         "--workbook bom.xlsx",
         nullptr,
         nullptr},
        {"--design-out naming the netlist read",
         {"pads-protel", "--netlist", "board.net", "--layout", "board.asc", "--design-out", "board.net"},
         usage,
         "--netlist board.net",
         nullptr,
         nullptr},
        {"--design-out naming the workbook read, another way",
         {"modify", "--software", "Layout", "--workbook", "bom.xlsx", "--sheet", "BOM Report", "--layout",
          "board.asc", "--design-out", "sub/../bom.xlsx"},
         usage,
         "--workbook bom.xlsx",
         nullptr,
         nullptr},
        {"--design-out and -o naming one file",
         {"format-bom", "--software", "Layout", "--layout", "board.asc", "--design-out", "x.xlsx", "-o",
          "x.xlsx"},
         usage,
         "--design-out x.xlsx",
         nullptr,
         "x.xlsx"},
        {"the schematic renamed is the report Rename writes",
         {"rename", "--software", "Logic", "--logic", "sub/temp.txt", "--select", "R5", "--report-dir", "sub",
          "--design-out", "new.txt"},
         usage,
         "--logic sub/temp.txt",
         nullptr,
         "new.txt"},
        {"the board read is a placement report it would write",
         {"create-bom", "--software", "Layout", "--layout", "report.csv", "--placement-report", "yes"},
         usage,
         "--layout report.csv",
         nullptr,
         "report-bom.xlsx"},
        {"a netlist named as a placement report, which a Protel run never writes",
         {"create-bom", "--software", "Protel99se", "--netlist", "report.txt", "--prefix-mode", "0"},
         stopped,
         "report.txt: cannot open",
         nullptr,
         "report-bom.xlsx"},
        {"the netlist of PADS-Protel not given",
         {"pads-protel", "--design", "board.asc"},
         usage,
         "pads-protel needs --netlist",
         nullptr,
         nullptr},
        {"-o for a command that makes no workbook",
         {"align", "-o", "x.xlsx"},
         usage,
         "makes no workbook",
         nullptr,
         "x.xlsx"},
        {"a report folder not there, for a run that writes no report: none is made",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--prefix-mode", "0",
          "--report-dir", "nowhere/reports"},
         done,
         "saved board-bom.xlsx",
         "board-bom.xlsx",
         "nowhere"},
        {"a report folder inside a file",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--report-dir",
          "board.net/reports"},
         usage,
         "--report-dir board.net/reports: board.net is not a folder",
         nullptr,
         "board-bom.xlsx"},
        {"no --software for a command that needs one",
         {"create-bom", "--netlist", "board.net", "--prefix-mode", "0"},
         usage,
         "create-bom needs --software: \"Logic\"",
         nullptr,
         "board-bom.xlsx"},
        {"a number out of its question's range",
         {"format-bom", "--workbook", "bom.xlsx", "--refdes-columns", "25"},
         usage,
         "--refdes-columns takes a number from 5 to 20, not \"25\"",
         nullptr,
         "bom-special.xlsx"},
        {"--dry-run for a command that makes a workbook",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--prefix-mode", "0",
          "--dry-run"},
         usage,
         "--dry-run: create-bom does not take it",
         nullptr,
         "board-bom.xlsx"},
        {"--design-out over the board when the netlist goes there",
         {"pads-protel", "--netlist", "board.net", "--layout", "board.asc", "--design-out", "board.asc"},
         usage,
         "the netlist would be saved over --layout board.asc",
         nullptr,
         nullptr},
        {"a selection file that is not there",
         {"align", "--software", "Layout", "--layout", kAlignBoard, "--select-file", "parts.txt"},
         stopped,
         "parts.txt",
         nullptr,
         nullptr},
        {"-o in a folder that is not there",
         {"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "nowhere/bom.xlsx"},
         usage,
         "no such folder nowhere",
         nullptr,
         "board-bom.xlsx"},
        {"a board without parts: the message says why, on standard error too",
         {"format-bom", "--software", "Layout", "--layout", kData + "/pads_layout_without_parts.asc"},
         stopped,
         "No Components Export!!!",
         nullptr,
         "pads_layout_without_parts-special.xlsx"},
        {"Align given a schematic",
         {"align", "--software", "Layout", "--logic", kData + "/pads_logic_gates_and_values.txt"},
         usage,
         "opens a schematic",
         nullptr,
         nullptr},
        {"Find with no PADS software",
         {"find", "--software", "Protel99se", "--find", "R1"},
         usage,
         "Find needs PADS Layout or PADS Logic",
         nullptr,
         nullptr},
        {"--design-out for a command that changes no design",
         {"find", "--software", "Layout", "--layout", kData + "/pads_layout_without_parts.asc",
          "--design-out", "copy.asc"},
         usage,
         "find changes no design",
         nullptr,
         "copy.asc"},
        {"unknown option",
         {"create-bom", "--no-such-option=x"},
         usage,
         "unknown option --no-such-option",
         nullptr,
         nullptr},
    };
    const std::string board = test::readFileBytes(kBoard);
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        dir.write("board.net", board);
        std::filesystem::create_directory(dir.path() / "sub");
        const auto r = runProcess(TALLOWIN_CLI, c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exit) << r.out;
        EXPECT_TRUE(contains(r.stdOut, c.says)) << r.out;
        if (c.exit == done) {
            EXPECT_EQ(r.stdErr, "") << "nothing on standard error when all went well";
        } else {
            EXPECT_TRUE(contains(r.stdErr, c.says)) << r.out;
        }
        if (c.exit == usage) {
            EXPECT_TRUE(contains(r.stdErr, "usage: tallowin-cli"))
                << "a wrong call shows the usage: " << r.out;
        }
        if (c.written) {
            EXPECT_TRUE(std::filesystem::exists(dir.file(c.written)));
        }
        if (c.notWritten) {
            EXPECT_FALSE(std::filesystem::exists(dir.file(c.notWritten)));
        }
        EXPECT_EQ(test::readFileBytes(dir.file("board.net")), board) << "the input is never touched";
    }
}

TEST(CliCalls, VersionAndCommandHelp) {
    const auto version = runProcess(TALLOWIN_CLI, {"--version"});
    EXPECT_EQ(version.exitCode, cli::kExitDone);
    EXPECT_TRUE(version.stdOut.starts_with("tallowin-cli ")) << version.out;
    EXPECT_GT(version.stdOut.size(), std::string("tallowin-cli \n").size());

    const auto help = runProcess(TALLOWIN_CLI, {"create-bom", "--help"});
    EXPECT_EQ(help.exitCode, cli::kExitDone);
    for (const char* id : {"netlist", "prefix-mode", "design", "placement-report", "mirror-bottom"}) {
        const Question* q = findQuestion(id);
        ASSERT_NE(q, nullptr) << id;
        EXPECT_TRUE(contains(help.stdOut, "--" + std::string(id) + " " + std::string(q->arg))) << id;
        EXPECT_TRUE(contains(help.stdOut, helpText(*q))) << id;
    }
    EXPECT_TRUE(contains(help.stdOut, "-bom.xlsx")) << help.out;

    // A command that makes no workbook offers no -o, and asks no question of Create BOM.
    const auto align = runProcess(TALLOWIN_CLI, {"align", "--help"});
    EXPECT_EQ(align.exitCode, cli::kExitDone);
    EXPECT_FALSE(contains(align.stdOut, "--output")) << align.out;
    EXPECT_FALSE(contains(align.stdOut, "--prefix-mode")) << align.out;
}

// The option names of the lines of a section of the help, up to the blank line that ends it.
std::vector<std::string> optionsOfSection(const std::string& help, const std::string& heading) {
    std::vector<std::string> out;
    auto at = help.find("\n" + heading);
    if (at == std::string::npos)
        return out;
    at = help.find('\n', at + 1);
    while (at != std::string::npos && help.compare(at + 1, 4, "  --") == 0) {
        const auto name = at + 3;
        out.push_back(help.substr(name, help.find(' ', name) - name));
        at = help.find('\n', at + 1);
    }
    return out;
}

// Each command's help lists the questions it can ask, no more and no fewer.
TEST(CliCalls, EachCommandsHelpListsTheQuestionsItAsks) {
    const std::pair<const char*, std::vector<std::string>> commands[] = {
        {"create-bom", {"--netlist", "--prefix-mode", "--design", "--placement-report", "--mirror-bottom"}},
        {"format-bom",
         {"--confirm-workbook", "--choose-workbook", "--refdes-columns", "--split-by-layer",
          "--keep-part-type", "--design"}},
        {"compare", {"--netlist"}},
        {"modify", {"--netlist"}},
        {"pads-protel", {"--confirm-board", "--design", "--netlist"}},
        {"add-value", {}},
        {"rename", {"--renumber-prefix", "--renumber-start"}},
        {"align", {"--center-refdes"}},
        {"find", {}},
    };
    for (const auto& [command, asks] : commands) {
        const auto help = runProcess(TALLOWIN_CLI, {command, "--help"});
        EXPECT_EQ(help.exitCode, cli::kExitDone) << command;
        EXPECT_EQ(optionsOfSection(help.stdOut, "questions it can ask"), asks) << command << ":\n"
                                                                               << help.out;
    }
    // What Format BOM takes in place of an earlier Create BOM's answer is listed apart.
    const auto format = runProcess(TALLOWIN_CLI, {"format-bom", "--help"});
    EXPECT_EQ(optionsOfSection(format.stdOut, "answers of an earlier command"),
              std::vector<std::string>{"--mirror-bottom"})
        << format.out;
}

// The option names of a help's option lines ("  -o, --output FILE" gives -o and --output).
std::vector<std::string> optionNames(const std::string& lines) {
    std::vector<std::string> out;
    std::istringstream in(lines);
    for (std::string l; std::getline(in, l);) {
        if (!l.starts_with("  -"))
            continue;
        std::istringstream words(l);
        for (std::string w; words >> w && w.starts_with("-");)
            out.push_back(w.ends_with(",") ? w.substr(0, w.size() - 1) : w);
    }
    return out;
}

// The lines of the help from the heading to the blank line that ends its section.
std::string section(const std::string& help, const std::string& heading) {
    const auto at = help.find("\n" + heading);
    if (at == std::string::npos)
        return "";
    const auto end = help.find("\n\n", at + 1);
    return help.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

// Each command's help lists the options it reads and no other; the whole help lists them all.
TEST(CliCalls, EachCommandsHelpListsTheOptionsItReads) {
    using Names = std::vector<std::string>;
    const std::pair<const char*, Names> commands[] = {
        {"create-bom", {"--software", "-o", "--output", "--layout", "--logic", "--report-dir", "--encoding"}},
        {"format-bom", {"--software", "-o", "--output", "--workbook", "--layout", "--encoding"}},
        {"compare", {"--software", "-o", "--output", "--workbook", "--layout", "--logic", "--encoding"}},
        {"modify",
         {"--software", "--workbook", "--sheet", "--layout", "--logic", "--design-out", "--encoding",
          "--dry-run"}},
        {"pads-protel", {"--layout", "--design-out", "--encoding", "--dry-run"}},
        {"add-value", {"--software", "--layout", "--logic", "--design-out", "--encoding", "--dry-run"}},
        {"rename",
         {"--software", "--logic", "--select", "--select-file", "--design-out", "--report-dir", "--encoding",
          "--dry-run"}},
        {"align",
         {"--software", "--layout", "--select", "--select-file", "--design-out", "--encoding", "--dry-run"}},
        {"find", {"--software", "--find", "--layout", "--logic", "--encoding"}},
        {"assembly-view",
         {"-o", "--output", "--workbook", "--layout", "--encoding", "--profile", "--profile-file",
          "--rotations", "--position"}},
        {"export",
         {"--workbook", "--layout", "--logic", "--encoding", "--out-dir", "--columns", "--dnp",
          "--fit-attribute", "--profile", "--profile-file", "--rotations", "--position",
          "--placement-columns", "--virtual", "--catalogue", "--include-virtual", "--verbose"}},
        {"catalogue", {"--sheet", "--encoding", "--catalogue", "--map"}},
        {"attach",
         {"-o", "--output", "--workbook", "--layout", "--logic", "--catalogue", "--part-number-attribute"}},
        {"diff",
         {"-o", "--output", "--sheet", "--encoding", "--old-software", "--new-software", "--move-tolerance",
          "--build", "--as-written", "--tsv", "--exit-code"}},
    };
    std::set<std::string> all;
    for (const auto& [command, options] : commands) {
        const auto help = runProcess(TALLOWIN_CLI, {command, "--help"});
        EXPECT_EQ(optionNames(section(help.stdOut, "options:")), options) << command << ":\n" << help.out;
        all.insert(options.begin(), options.end());
    }
    const auto full = runProcess(TALLOWIN_CLI, {"--help"});
    const auto listed = optionNames(section(full.stdOut, "options"));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), all.size() + 2)
        << full.out; // --lang, --help
    for (const std::string& o : all)
        EXPECT_NE(std::find(listed.begin(), listed.end(), o), listed.end()) << o;
}

// The man page, as man shows it, names every option and question of the help.
TEST(CliCalls, ManPageListsEveryOptionOfTheHelp) {
    if (!std::filesystem::exists("/usr/bin/man"))
        GTEST_SKIP() << "no man (man-db) to read the page with";
    const auto page = runProcess("/usr/bin/man", {"-l", "-P", "cat", TALLOWIN_CLI_MAN});
    ASSERT_EQ(page.exitCode, 0) << page.out;
    // The entries of the page: the first word of each line indented as tags are, and the names
    // after it that a comma joins ("-o, --output").
    std::set<std::string> entries;
    std::istringstream lines(page.stdOut);
    for (std::string l; std::getline(lines, l);) {
        if (!l.starts_with("       ") || l.starts_with("        "))
            continue;
        std::istringstream words(l);
        for (std::string w; words >> w;) {
            const bool joined = w.ends_with(",");
            entries.insert(joined ? w.substr(0, w.size() - 1) : w);
            if (!joined)
                break;
        }
    }
    const auto help = runProcess(TALLOWIN_CLI, {"--help"});
    const auto names = optionNames(help.stdOut);
    ASSERT_GT(names.size(), 20u) << help.out;
    for (const std::string& name : names)
        EXPECT_TRUE(entries.count(name)) << name << " is no entry of the page";
    for (const auto& c : {"create-bom", "format-bom", "compare", "modify", "pads-protel", "add-value",
                          "rename", "align", "find"})
        EXPECT_TRUE(entries.count(c)) << c;
}

std::string todayShortDate() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char buf[64];
    return std::string(buf, std::strftime(buf, sizeof buf, "%x", &parts));
}

// The tests pin LC_ALL=C, whose short date the C library gives here too.
TEST(CliCalls, PlacementReportCarriesTodaysDateAndGoesToTheReportFolder) {
    test::ScratchDir dir;
    const auto reports = dir.path() / "reports";
    std::filesystem::create_directory(reports);
    const std::string before = todayShortDate();
    const auto r =
        runProcess(TALLOWIN_CLI,
                   {"create-bom", "--software", "Layout", "--layout",
                    std::string(TALLOWIN_TEST_DATA) + "/pads_layout_top_and_bottom_at_x12_5.asc",
                    "--placement-report", "yes", "--prefix-mode", "0", "--report-dir", reports.string()},
                   dir.path());
    const std::string after = todayShortDate();
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.file("pads_layout_top_and_bottom_at_x12_5-bom.xlsx"))) << r.out;
    for (const char* name : {"report.txt", "report.csv"}) {
        const std::string text = test::readFileBytes(reports / name);
        const std::string title = text.substr(0, text.find("\r\n"));
        EXPECT_TRUE(contains(title, before) || contains(title, after)) << name << ": " << title;
        EXPECT_FALSE(contains(title, "2026/12/22")) << "not the test platform's date: " << title;
        EXPECT_TRUE(contains(r.stdOut, "report written: " + (reports / name).string())) << r.out;
    }
}

// The report folder is made (as mkdir -p) when a report is written into it, and only then.
TEST(CliCalls, ReportFolderIsMadeWhenAReportIsWritten) {
    test::ScratchDir dir;
    const auto design = dir.write("sch.txt", test::readFileBytes(kData + "/pads_logic_renumber_cases.txt"));
    const std::vector<std::string> rename = {
        "rename", "--software",       "Logic", "--logic",     design.string(), "--select",
        "R5",     "--renumber-start", "1",     "--report-dir"};
    auto call = [&](const std::string& folder, std::vector<std::string> extra) {
        auto args = rename;
        args.push_back(folder);
        args.insert(args.end(), extra.begin(), extra.end());
        return runProcess(TALLOWIN_CLI, args, dir.path());
    };
    const auto preview = call("previewed/reports", {"--dry-run"});
    EXPECT_EQ(preview.exitCode, cli::kExitDone) << preview.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("previewed"))) << "a dry run writes nothing";

    const auto renamed = call("made/reports", {});
    EXPECT_EQ(renamed.exitCode, cli::kExitDone) << renamed.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("made") / "reports" / "temp.txt")) << renamed.out;

    const auto board = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_top_and_bottom_at_x12_5.asc";
    const auto made =
        runProcess(TALLOWIN_CLI,
                   {"create-bom", "--software", "Layout", "--layout", board, "--placement-report", "yes",
                    "--prefix-mode", "0", "--report-dir", "placement/reports"},
                   dir.path());
    EXPECT_EQ(made.exitCode, cli::kExitDone) << made.out;
    for (const char* name : {"report.txt", "report.csv"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("placement") / "reports" / name)) << made.out;
}

TEST(CliCalls, ProgressOnlyWhenStandardErrorIsATerminal) {
    const std::vector<std::string> args = {"create-bom", "--software",    "Protel99se", "--netlist",
                                           kBoard,       "--prefix-mode", "0"};
    test::ScratchDir dir;
    const auto terminal = test::stderrOnATerminal(TALLOWIN_CLI, args, dir.path());
    if (!terminal)
        GTEST_SKIP() << "no pseudo-terminal here";
    const std::string& shown = *terminal;
    for (const char* step : {"components read from board.net: 61", "parts built into the BOM: 61",
                             "sheets saved to board-bom.xlsx: 3"})
        EXPECT_TRUE(contains(shown, step)) << step << " in: " << shown;

    test::ScratchDir piped;
    const auto r = runProcess(TALLOWIN_CLI, args, piped.path());
    EXPECT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_EQ(r.stdErr, "") << "never into a file or a pipe";
}

} // namespace
} // namespace tw
