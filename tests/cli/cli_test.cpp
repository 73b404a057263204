// The real tallowin-cli, as users' scripts call it.

#include "cli/exit_codes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::runProcess;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(Cli, WrongCallsExitWithUsage) {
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

TEST(Cli, RoutingMessageStopsTheCommand) {
    const auto r = runProcess(TALLOWIN_CLI, {"create-bom", "--software", "pcad.dll"});
    EXPECT_EQ(r.exitCode, cli::kExitStopped);
    EXPECT_TRUE(contains(r.out, "请选择对应软件")) << r.out;
}

TEST(Cli, UnreadableNetlistIsNamedAndNothingIsWritten) {
    test::ScratchDir dir;
    const auto out = dir.file("bom.xlsx");
    const auto r = runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Protel99se", "--netlist",
                                             (dir.path() / "nope.net").string(), "-o", out.string()});
    EXPECT_EQ(r.exitCode, cli::kExitStopped);
    EXPECT_TRUE(contains(r.out, "nope.net")) << r.out;
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace tw
