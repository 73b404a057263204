// The real tallowin-cli, as users' scripts call it.

#include "cli/exit_codes.h"
#include "command/questions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

using test::runProcess;

// Calls the program the way a script would and checks the basic contract: wrong calls, the general
// help, an option for each question, and stops that say why. The question test takes its cases
// from the program's own table and uses validAnswer to make up a fitting value for each, so a new
// question is covered without a change here.
bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(Cli, WrongCallsExitWithUsage) {
    // In order: no arguments at all, an unknown command, an unknown option, an option without its
    // value, and a misspelt answer to a Yes/No question.
    const std::vector<std::vector<std::string>> calls = {{},
                                                         {"make-coffee"},
                                                         {"create-bom", "--no-such-option", "x"},
                                                         {"create-bom", "--software"},
                                                         {"create-bom", "--placement-report", "yse"}};
    for (const auto& args : calls) {
        const auto r = runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
        EXPECT_TRUE(contains(r.out, "usage") || contains(r.out, "tallowin-cli:")) << r.out;
    }
}

TEST(Cli, HelpListsEveryQuestion) {
    const auto r = runProcess(TALLOWIN_CLI, {"--help"});
    EXPECT_EQ(r.exitCode, cli::kExitDone);
    for (const char* id : {"--netlist", "--prefix-mode", "--software", "create-bom", "-o"})
        EXPECT_TRUE(contains(r.out, id)) << id;
}

// An answer the question's box takes, whatever its kind.
std::string validAnswer(const Question& q) {
    switch (q.kind) {
    case QuestionKind::YesNo:
        return "no";
    case QuestionKind::Number:
        // The least number the question allows, but not below 0: a least of 5 gives "5", a least
        // of -3 gives "0".
        return std::to_string(std::max<int>(0, q.least));
    case QuestionKind::File:
        return "answer.file";
    case QuestionKind::Text:
        return "text";
    }
    return "";
}

// Every question a command can ask has its option, taken by the parser, and its help line.
TEST(Cli, EveryQuestionOfTheTableHasItsOptionAndHelpLine) {
    const auto help = runProcess(TALLOWIN_CLI, {"--help"});
    // With an empty table the loop would check nothing and the test would pass.
    ASSERT_FALSE(questions().empty());
    for (const Question& q : questions()) {
        const std::string option = "--" + std::string(q.id);
        EXPECT_TRUE(contains(help.out, option + " " + std::string(q.arg))) << q.id;
        EXPECT_TRUE(contains(help.out, helpText(q))) << q.id;
        // Compare has no row for this text: it answers with its message before any question.
        const auto r =
            runProcess(TALLOWIN_CLI, {"compare", "--software", "Altium Designer", option, validAnswer(q)});
        // The stopped code shows that the parser took both the option and its answer; refusing
        // either would have ended in the usage code.
        EXPECT_EQ(r.exitCode, cli::kExitStopped) << q.id << ": " << r.out;
        EXPECT_FALSE(contains(r.out, "unknown option")) << q.id;
    }
}

TEST(Cli, RoutingMessageStopsTheCommand) {
    const auto r = runProcess(TALLOWIN_CLI, {"create-bom", "--software", ""});
    // The parser accepts this call and the command itself ends it, hence the stopped code and not
    // the usage one.
    EXPECT_EQ(r.exitCode, cli::kExitStopped);
    EXPECT_TRUE(contains(r.stdOut, "请选择对应软件")) << r.out;
    EXPECT_TRUE(contains(r.stdErr, "请选择对应软件")) << "a stop says why on standard error too: " << r.out;
}

TEST(Cli, UnreadableNetlistIsNamedAndNothingIsWritten) {
    test::ScratchDir dir;
    const auto out = dir.file("bom.xlsx");
    // The scratch folder is new, so nope.net cannot exist in it.
    const auto r = runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Protel99se", "--netlist",
                                             (dir.path() / "nope.net").string(), "-o", out.string()});
    EXPECT_EQ(r.exitCode, cli::kExitStopped);
    EXPECT_TRUE(contains(r.out, "nope.net")) << r.out;
    // A failed read must not leave an empty or partial workbook that a script could take for a
    // result.
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace tw
