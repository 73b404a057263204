// tallowin-cli assembly-view as a script calls it: the page saved, or a board without parts
// refused with exit 1 and nothing written.

#include "cli/exit_codes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(CliAssemblyView, SavesThePageOrRefusesABoardWithoutParts) {
    test::ScratchDir dir;
    const std::string data = TALLOWIN_TEST_DATA;
    // No output name is given, so the page is expected in the working directory, named after the
    // board with "-assembly.html" added.
    auto r = test::runProcess(
        TALLOWIN_CLI, {"assembly-view", "--layout", data + "/pads_layout_smd_and_dip_on_both_sides.asc"},
        dir.path());
    EXPECT_EQ(r.exitCode, cli::kExitDone) << r.out;
    const auto page = dir.file("pads_layout_smd_and_dip_on_both_sides-assembly.html");
    EXPECT_NE(r.stdOut.find("saved pads_layout_smd_and_dip_on_both_sides-assembly.html"), std::string::npos)
        << r.out;
    EXPECT_NE(test::readFileBytes(page).find("\"board\":\"pads_layout_smd_and_dip_on_both_sides.asc\""),
              std::string::npos);

    // The relative name after -o is resolved against the scratch folder, the working directory of
    // this call, which is why the last check looks for the file there.
    r = test::runProcess(
        TALLOWIN_CLI,
        {"assembly-view", "--layout", data + "/pads_layout_without_parts.asc", "-o", "empty.html"},
        dir.path());
    EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
    // The reason goes to the error stream and names the board file, so a script can tell which
    // board was refused.
    EXPECT_NE(r.stdErr.find("pads_layout_without_parts.asc: the board has no parts"), std::string::npos)
        << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.html")));
}

} // namespace
} // namespace tw
