// Create BOM through the real tallowin-cli, its workbook read back with openpyxl.

#include "cli/exit_codes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::runProcess;

// Runs create-bom once on the example netlist, then checks the exit code, the saved file and,
// through a Python script, the content of its sheet.
bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(Cli, CreateBomOnTheExampleWritesTheRawSheet) {
    test::ScratchDir dir;
    const auto out = dir.file("bom.xlsx");
    // --prefix-mode is left out on purpose: the run must still end well, but has to mention the
    // question nobody answered.
    const auto r =
        runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Protel99se", "--netlist",
                                  std::string(TALLOWIN_EXAMPLES) + "/board.net", "-o", out.string()});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(contains(r.out, "prefix-mode")) << "the unanswered question is said: " << r.out;
    ASSERT_TRUE(std::filesystem::exists(out));
    // Placed after the other checks, so a machine without Python still tests the call itself.
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3 to read the workbook with openpyxl";
    const auto check =
        runProcess("/usr/bin/python3", {std::string(TALLOWIN_TESTS_DIR) + "/cli/check_raw_sheet.py",
                                        out.string(), "61", "C1", "0603"});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

} // namespace
} // namespace tw
