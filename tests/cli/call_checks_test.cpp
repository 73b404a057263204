// The reading and checking of a call in-process: the exact message of each wrong call, and the
// files each routing row needs, without spawning the program.

#include "cli/call_checks.h"
#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "command/questions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tw::cli {
namespace {

// What is wrong with the call, read and checked as main does; nothing for a call that would run.
std::optional<std::string> faultOf(const std::vector<std::string>& args) {
    Parsed call = parseArguments(args);
    if (call.kind == Parsed::Kind::Wrong)
        return call.fault;
    EXPECT_EQ(call.kind, Parsed::Kind::Run);
    return checkCall(call.options);
}

TEST(CallChecks, EachWrongCallSaysWhatIsWrong) {
    test::ScratchDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    const std::string sub = dir.file("sub").string();
    const std::string nowhere = dir.file("nowhere").string();
    struct Case {
        std::vector<std::string> args;
        std::string fault;
    };
    const Case cases[] = {
        {{"bogus"}, "unknown command \"bogus\""},
        {{"create-bom", "--no-such=x"}, "unknown option --no-such"},
        {{"create-bom", "--software"}, "--software needs a value"},
        {{"create-bom", "-o", "a.xlsx", "--output=b.xlsx"}, "--output is given twice"},
        {{"create-bom", "--prefix-mode", "0", "--prefix-mode=1"}, "--prefix-mode is given twice"},
        {{"create-bom", "--netlist", ""}, "--netlist needs a file name, not \"\""},
        {{"create-bom", "--report-dir="}, "--report-dir needs a folder name, not \"\""},
        {{"create-bom", "-o", ""}, "-o needs a file name, not \"\""},
        {{"create-bom", "--placement-report", "Yes"}, "--placement-report takes yes or no, not \"Yes\""},
        {{"create-bom", "--prefix-mode", "40000"},
         "--prefix-mode takes a number from -32768 to 32767, not \"40000\""},
        {{"create-bom", "--software", "Protel99se"},
         "create-bom with --software \"Protel99se\" needs --netlist"},
        {{"create-bom", "--software", "Layout", "--netlist", "board.net"},
         "create-bom with --software \"Layout\" needs --layout or --design"},
        {{"pads-protel", "--design", "board.asc"}, "pads-protel needs --netlist"},
        {{"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "./sub/../board.net"},
         "the workbook would be saved over --netlist board.net; give -o another file"},
        {{"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--design", "board-bom.xlsx"},
         "the workbook would be saved over --design board-bom.xlsx; give -o FILE"},
        {{"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "bom.csv"},
         "-o bom.csv: the workbook is saved as .xlsx, so its name must end in \".xlsx\""},
        {{"align", "-o", "x.xlsx"}, "-o: align makes no workbook to save"},
        {{"assembly-view", "--workbook", "bom.xlsx"}, "assembly-view needs --layout"},
        {{"assembly-view", "--layout", "board.asc", "-o", "board.xlsx"},
         "-o board.xlsx: the page is saved as .html, so its name must end in \".html\""},
        {{"assembly-view", "--layout", "board.asc", "--workbook", "view.html", "-o", "view.html"},
         "the page would be saved over --workbook view.html; give -o another file"},
        {{"modify", "--design-out", "x.asc"},
         "--design-out needs the design or netlist it saves: --layout, --logic or --netlist"},
        {{"modify", "--layout", "a.asc", "--logic", "a.txt", "--design-out", "x.asc"},
         "--design-out saves one design: give only one of --layout and --logic"},
        {{"pads-protel", "--netlist", "board.net", "--layout", "board.asc", "--design-out", "board.net"},
         "the netlist would be saved over --netlist board.net; give --design-out another file"},
        // The netlist goes to --design-out, so it may not be the board the call opens either.
        {{"pads-protel", "--netlist", "board.net", "--layout", "board.asc", "--design-out", "board.asc"},
         "the netlist would be saved over --layout board.asc; give --design-out another file"},
        {{"align", "--software", "Layout", "--layout", "b.asc", "--select-file", "parts.txt", "--design-out",
          "parts.txt"},
         "the design would be saved over --select-file parts.txt; give --design-out another file"},
        {{"align", "--select-file", ""}, "--select-file needs a file name, not \"\""},
        {{"create-bom", "--netlist", "board.net"},
         "create-bom needs --software: \"Logic\", \"Layout\", \"Protel99se\", \"Altium Designer\", "
         "\"Allegro.dll\", \"Mentor.dll\", \"Pcad.dll\", \"Pads2k.dll\" or \"Protel2.dll\""},
        {{"compare", "--workbook", "bom.xlsx"},
         "compare needs --software: \"Layout\", \"Logic\" or \"Protel99se\""},
        {{"rename", "--logic", "s.txt"}, "rename needs --software: \"Logic\""},
        {{"add-value", "--layout", "b.asc"}, "add-value needs --software: \"Layout\" or \"Logic\""},
        {{"modify", "--software", kInitialSoftwareText},
         "modify needs --software: \"Layout\", \"Logic\" or \"Protel99se\""},
        {{"align", "--layout", "b.asc"}, "align needs --software: \"Layout\""},
        {{"format-bom", "--refdes-columns", "25"},
         "--refdes-columns takes a number from 5 to 20, not \"25\""},
        {{"format-bom", "--refdes-columns", "4"}, "--refdes-columns takes a number from 5 to 20, not \"4\""},
        {{"find", "--software", "Layout", "--dry-run"},
         "--dry-run: find does not take it; modify, pads-protel, add-value, rename and align do"},
        {{"create-bom", "--software", "Protel99se", "--netlist", "board.net", "--dry-run"},
         "--dry-run: create-bom does not take it; modify, pads-protel, add-value, rename and align do"},
        {{"align", "--dry-run=yes"}, "--dry-run takes no value"},
        {{"align", "--dry-run", "--dry-run"}, "--dry-run is given twice"},
        {{"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", nowhere + "/bom.xlsx"},
         "-o " + nowhere + "/bom.xlsx: no such folder " + nowhere},
        {{"compare", "--software", "Layout", "--layout", "a.asc", "--workbook", "b.xlsx", "--design-out",
          "x.asc"},
         "--design-out: compare changes no design, so there is none to save"},
        {{"find", "--software", "Layout", "--layout", "a.asc", "--design-out", "x.asc"},
         "--design-out: find changes no design, so there is none to save"},
        {{"find", "--software", "Protel99se", "--find", "R1"},
         "find with --software \"Protel99se\": Find needs PADS Layout or PADS Logic; give --software Layout "
         "or "
         "Logic, or none for both"},
        {{"rename", "--software", "Logic", "--layout", "b.asc"},
         "rename renumbers the parts of a schematic open in PADS Logic; --layout b.asc opens a board: give "
         "--logic FILE"},
        {{"align", "--software", "Layout", "--logic", "s.txt"},
         "align aligns the labels of a board open in PADS Layout; --logic s.txt opens a schematic: give "
         "--layout FILE"},
        {{"rename", "--software", "Logic", "--logic", sub + "/temp.txt", "--report-dir", sub},
         "--logic " + sub +
             "/temp.txt is the report \"temp.txt\" rename writes into the report folder; "
             "give --report-dir another one"},
        {{"create-bom", "--software", "Layout", "--layout", sub + "/report.csv", "--placement-report", "yes",
          "--report-dir", sub},
         "--layout " + sub +
             "/report.csv is the report \"report.csv\" create-bom writes into the report folder; give "
             "--report-dir another one"},
    };
    for (const Case& c : cases) {
        std::string call;
        for (const auto& a : c.args)
            call += a + " ";
        EXPECT_EQ(faultOf(c.args), c.fault) << call;
    }
}

// --out-dir and --report-dir are made when the command writes; the check makes none, and refuses
// only a path that could never be a folder.
TEST(CallChecks, FoldersToWriteIntoNeedNotExistButMustBeFolders) {
    test::ScratchDir dir;
    const std::string file = dir.write("file.txt", "x").string();
    const std::string missing = dir.file("missing").string();
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> fault;
    };
    const Case cases[] = {
        {{"create-bom", "--software", "Layout", "--layout", "b.asc", "--placement-report", "yes",
          "--report-dir", missing + "/reports"},
         std::nullopt},
        {{"rename", "--software", "Logic", "--logic", "s.txt", "--report-dir", missing, "--dry-run"},
         std::nullopt},
        {{"export", "--workbook", "b.xlsx", "--out-dir", missing + "/for-assembly"}, std::nullopt},
        {{"export", "--workbook", "b.xlsx", "--out-dir", dir.path().string()}, std::nullopt},
        {{"create-bom", "--report-dir", file}, "--report-dir " + file + ": not a folder"},
        {{"create-bom", "--report-dir", file + "/sub"},
         "--report-dir " + file + "/sub: " + file + " is not a folder"},
        {{"export", "--workbook", "b.xlsx", "--out-dir", file}, "--out-dir " + file + ": not a folder"},
        {{"export", "--workbook", "b.xlsx", "--out-dir", file + "/a/b"},
         "--out-dir " + file + "/a/b: " + file + " is not a folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(faultOf(c.args), c.fault) << c.args.back();
        EXPECT_FALSE(std::filesystem::exists(missing)) << "the check made " << missing;
    }
}

// The right calls these wrong ones are near: the check lets them through.
TEST(CallChecks, RightCallsPassAndTheWorkbookIsNamedAfterTheDesign) {
    struct Case {
        std::vector<std::string> args;
        std::string savePath;
    };
    const Case cases[] = {
        {{"create-bom", "--software", "Protel99se", "--netlist", "dir/board.net"}, "board-bom.xlsx"},
        {{"create-bom", "--software", "Layout", "--design", "board.asc", "-o", "out.XLSX"}, "out.XLSX"},
        // A placement report is written only on a Yes, so a board may bear its name otherwise.
        {{"create-bom", "--software", "Layout", "--layout", "report.csv", "--placement-report", "no"},
         "report-bom.xlsx"},
        {{"format-bom", "--workbook", "bom.xlsx"}, "bom-special.xlsx"},
        {{"compare", "--software", "Logic", "--logic", "board.txt", "--workbook", "bom.xlsx"},
         "board-compare.xlsx"},
        {{"align", "--software", "Layout", "--layout", "board.asc", "--design-out", "board.asc"}, ""},
        {{"align", "--software", "Layout"}, ""},
        {{"modify", "--software", "Protel99se", "--netlist", "board.net", "--design-out", "new.net",
          "--dry-run"},
         ""},
        {{"pads-protel", "--netlist", "board.net", "--design", "board.asc", "--design-out", "new.net"}, ""},
        {{"format-bom", "--workbook", "bom.xlsx", "--refdes-columns", "20"}, "bom-special.xlsx"},
        // Commands that run with any text need none.
        {{"pads-protel", "--netlist", "board.net"}, ""},
        {{"find", "--find", "R1"}, ""},
        {{"find", "--software", "Logic", "--find", "R1"}, ""},
        {{"create-bom", "--software", "Protel99se", "--netlist", "board.net", "-o", "./bom.xlsx"},
         "./bom.xlsx"},
    };
    for (const Case& c : cases) {
        Parsed call = parseArguments(c.args);
        ASSERT_EQ(call.kind, Parsed::Kind::Run) << c.args[0] << ": " << call.fault;
        EXPECT_EQ(checkCall(call.options), std::nullopt) << c.args[0];
        EXPECT_EQ(call.options.savePath, c.savePath) << c.args[0];
    }
}

// Naming the workbook answers whether it is the one to process; an answer of the call stands.
TEST(CallChecks, TheWorkbookNamedIsConfirmed) {
    struct Case {
        std::vector<std::string> args;
        const char* answer; // of --confirm-workbook after the checks; null for none
    };
    const Case cases[] = {
        {{"format-bom", "--workbook", "bom.xlsx"}, "yes"},
        {{"format-bom", "--workbook", "bom.xlsx", "--confirm-workbook", "no"}, "no"},
        {{"format-bom"}, nullptr},
        {{"compare", "--software", "Layout", "--workbook", "bom.xlsx"}, nullptr},
    };
    for (const Case& c : cases) {
        Parsed call = parseArguments(c.args);
        ASSERT_EQ(checkCall(call.options), std::nullopt) << c.args.size();
        const std::string* answer = answerOf(call.options, question::kConfirmWorkbook);
        EXPECT_EQ(answer ? std::optional<std::string>(*answer) : std::nullopt,
                  c.answer ? std::optional<std::string>(c.answer) : std::nullopt)
            << c.args.size();
    }
}

TEST(CallChecks, HelpAndVersionRunNothing) {
    EXPECT_EQ(parseArguments({}).kind, Parsed::Kind::Usage);
    EXPECT_EQ(parseArguments({"--help"}).kind, Parsed::Kind::Help);
    EXPECT_EQ(parseArguments({"--version"}).kind, Parsed::Kind::Version);
    // Help comes first wherever it stands, before an option it would have refused.
    const Parsed help = parseArguments({"compare", "--netlist", "a.net", "-h", "--no-such"});
    EXPECT_EQ(help.kind, Parsed::Kind::CommandHelp);
    ASSERT_NE(help.options.command, nullptr);
    EXPECT_EQ(std::string(help.options.command->name), "compare");
}

// Every software text of the list is taken, anything else is refused with the list.
TEST(CallChecks, SoftwareTextsAreTheListsOnly) {
    for (const std::string& software : softwareList()) {
        Parsed call = parseArguments({"align", "--software", software});
        EXPECT_EQ(checkCall(call.options), std::nullopt) << software;
    }
    const auto fault = faultOf({"align", "--software", "pcad.dll"});
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->starts_with("--software \"pcad.dll\" is none of the software texts: ")) << *fault;
    for (const std::string& software : softwareList())
        EXPECT_NE(fault->find("\"" + software + "\""), std::string::npos) << software;
    EXPECT_NE(fault->find(std::string("\"") + kInitialSoftwareText + "\""), std::string::npos);
}

// Each routing row that reads a file makes a call without it wrong, and a call with any of its
// options right: the table follows from the routing, one need per row that names its file.
TEST(CallChecks, EveryRoutedFileIsNeededByTheCommandLine) {
    const auto rowsWithAFile =
        std::count_if(routes().begin(), routes().end(), [](const Route& r) { return !r.file.empty(); });
    ASSERT_EQ(fileNeeds().size(), static_cast<std::size_t>(rowsWithAFile));
    for (const FileNeed& need : fileNeeds()) {
        const auto command = std::find_if(commands().begin(), commands().end(),
                                          [&](const Command& c) { return c.button == need.route->button; });
        ASSERT_NE(command, commands().end()) << need.route->software;
        const std::string software = need.route->software.empty() ? std::string(kInitialSoftwareText)
                                                                  : std::string(need.route->software);
        SCOPED_TRACE(std::string(command->name) + " with " + software);
        ASSERT_FALSE(need.options.empty());
        EXPECT_EQ(need.options.back(), "--" + std::string(need.route->file));
        const auto fault = faultOf({command->name, "--software", software});
        ASSERT_TRUE(fault);
        EXPECT_TRUE(fault->ends_with(" needs " + alternatives(need))) << *fault;
        for (const std::string& option : need.options)
            EXPECT_EQ(faultOf({command->name, "--software", software, option, "design.file"}), std::nullopt)
                << option;
    }
}

} // namespace
} // namespace tw::cli
