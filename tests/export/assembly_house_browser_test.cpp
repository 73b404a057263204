// The assembly view's preview of a house's reading, opened in headless Chromium: pages made by
// the real tallowin-cli with each profile and a rules file, driven by check_house_preview.py.

#include "cli/exit_codes.h"
#include "export/assembly_profiles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::string kPython = "/usr/bin/python3";

TEST(AssemblyHousePreviewInChromium, PinOneOfATurnedPartLandsWhereTheCorrectedRotationSays) {
    if (!std::filesystem::exists(kPython) ||
        test::runProcess(kPython, {"-c", "import websockets"}).exitCode != 0)
        GTEST_SKIP() << "no /usr/bin/python3 with websockets (python3-websockets)";
    test::ScratchDir dir;
    const std::string board =
        std::string(TALLOWIN_TEST_DATA) + "/pads_layout_freepcb_style_values_in_part_types.asc";
    const auto rules = dir.write("rotations.csv", "pattern,rotation,dx,dy\nSOD123,180,0,0\nXTAL*,180\n");
    std::string pages = "[";
    for (const std::string& profile : assembly::profileNames()) {
        const auto page = dir.file(profile + ".html");
        const auto r =
            test::runProcess(TALLOWIN_CLI,
                             {"assembly-view", "--layout", board, "--profile", profile, "--rotations",
                              rules.string(), "--prefix-mode", "0", "-o", page.string()},
                             dir.path());
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
        pages += std::string(pages.size() > 1 ? "," : "") + "{\"page\":\"" + page.string() +
                 "\",\"profile\":\"" + profile + "\"}";
    }
    pages += "]";
    const auto r =
        test::runProcess(kPython, {std::string(TALLOWIN_TESTS_DIR) + "/export/check_house_preview.py",
                                   dir.write("pages.json", pages)});
    if (r.exitCode == 77)
        GTEST_SKIP() << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

// Without a profile the page is the view it always was: no switch, no marks.
TEST(AssemblyHousePreview, OnlyAPageMadeWithAProfileCarriesThePreview) {
    test::ScratchDir dir;
    const std::string board =
        std::string(TALLOWIN_TEST_DATA) + "/pads_layout_freepcb_style_values_in_part_types.asc";
    for (const bool withProfile : {false, true}) {
        std::vector<std::string> args = {"assembly-view", "--layout", board, "--prefix-mode", "0", "-o",
                                         "p.html"};
        if (withProfile)
            args.insert(args.end(), {"--profile", "kicad"});
        const auto r = test::runProcess(TALLOWIN_CLI, args, dir.path());
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
        const std::string page = test::readFileBytes(dir.file("p.html"));
        EXPECT_EQ(page.find("\"house\":{\"profile\":\"kicad\"") != std::string::npos, withProfile);
        EXPECT_EQ(page.find("\"decalCentres\":") != std::string::npos, withProfile);
        if (withProfile) { // Y1 as the house reads it: its row of the kicad position file.
            EXPECT_NE(page.find("[\"50.8000\",\"30.4800\",\"top\",\"0.0000\",\"\"]"), std::string::npos);
        }
    }
}

} // namespace
} // namespace tw
