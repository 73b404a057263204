// catalogue and attach through the real tallowin-cli, as users' scripts call them; export's
// columns taken from the catalogue by name.

#include "../hosts/pads/pads_samples.h"
#include "cli/exit_codes.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using cli::kExitDone;
using cli::kExitStopped;
using cli::kExitUsage;

const std::string kExampleCatalogue = std::string(TALLOWIN_EXAMPLES) + "/parts.csv";

bool has(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

test::ProcessResult cli(const test::ScratchDir& dir, const std::vector<std::string>& args) {
    return test::runProcess(TALLOWIN_CLI, args, dir.path());
}

TEST(CliCatalogue, ImportListFindAndExportTheExample) {
    test::ScratchDir dir;
    const std::string cat = dir.file("shared/parts.sqlite").string(); // its folder is made
    const auto imported = cli(dir, {"catalogue", "import", kExampleCatalogue, "--catalogue", cat});
    ASSERT_EQ(imported.exitCode, kExitDone) << imported.out;
    EXPECT_EQ(imported.stdOut,
              "imported 11 parts from " + kExampleCatalogue + " into " + cat + ": 11 added, 0 replaced\n");

    const auto listed = cli(dir, {"catalogue", "list", "--catalogue", cat});
    ASSERT_EQ(listed.exitCode, kExitDone) << listed.out;
    EXPECT_TRUE(listed.stdOut.starts_with(
        "Part Number\tClass\tValue\tDecal\tManufacturer\tMPN\tSupplier\tSupplier Number\tDescription\n"
        "C-100N-0603\tCapacitor\t0.1uF\t0603\tSamsung\tCL10B104KB8NNNC\tLCSC\tC1591\t"))
        << listed.out;
    EXPECT_EQ(std::count(listed.stdOut.begin(), listed.stdOut.end(), '\n'), 12);

    // "104" in "O603" is how the BOM writes the example's 0.1uF capacitor in 0603.
    for (const char* text : {"104", "CL10B104"}) {
        const auto found = cli(dir, {"catalogue", "find", text, "--catalogue", cat});
        EXPECT_EQ(std::count(found.stdOut.begin(), found.stdOut.end(), '\n'), 2) << found.out;
        EXPECT_TRUE(has(found.stdOut, "\nC-100N-0603\t")) << found.out;
    }
    const auto none = cli(dir, {"catalogue", "find", "no such part", "--catalogue", cat});
    EXPECT_EQ(none.exitCode, kExitDone);
    EXPECT_EQ(none.stdOut, "no part of " + cat + " matches \"no such part\"\n");

    const auto exported = cli(dir, {"catalogue", "export", "out.csv", "--catalogue", cat});
    ASSERT_EQ(exported.exitCode, kExitDone) << exported.out;
    EXPECT_EQ(exported.stdOut, "exported 11 parts of " + cat + " to out.csv\n");
    const auto back =
        cli(dir, {"catalogue", "import", "out.csv", "--catalogue", dir.file("again.sqlite").string()});
    EXPECT_EQ(back.exitCode, kExitDone) << back.out;
    EXPECT_EQ(cli(dir, {"catalogue", "list", "--catalogue", dir.file("again.sqlite").string()}).stdOut,
              listed.stdOut);

    // A bad row stops the import with its line on both streams; the catalogue keeps its parts.
    const auto bad = dir.write("bad.csv", "Part Number,Value\nX1,1K\nX1,2K\n");
    const auto refused = cli(dir, {"catalogue", "import", bad.string(), "--catalogue", cat});
    EXPECT_EQ(refused.exitCode, kExitStopped);
    EXPECT_EQ(refused.stdErr, bad.string() + ", line 3: the part number \"X1\" is on line 2 too\n");
    EXPECT_EQ(cli(dir, {"catalogue", "list", "--catalogue", cat}).stdOut, listed.stdOut);
}

// Without --catalogue the user's own: $XDG_DATA_HOME/tallowin/parts.sqlite, else under HOME.
TEST(CliCatalogue, TheUsersOwnCatalogueByDefault) {
    test::ScratchDir dir;
    const std::string data = dir.file("data").string();
    const auto r = test::runProcess(
        "/usr/bin/env", {"XDG_DATA_HOME=" + data, TALLOWIN_CLI, "catalogue", "import", kExampleCatalogue});
    ASSERT_EQ(r.exitCode, kExitDone) << r.out;
    EXPECT_TRUE(std::filesystem::exists(data + "/tallowin/parts.sqlite"));
    const auto home = test::runProcess("/usr/bin/env", {"-u", "XDG_DATA_HOME", "HOME=" + dir.path().string(),
                                                        TALLOWIN_CLI, "catalogue", "list"});
    EXPECT_EQ(home.exitCode, kExitStopped);
    EXPECT_TRUE(has(home.stdErr,
                    "no parts catalogue at " + dir.path().string() + "/.local/share/tallowin/parts.sqlite"))
        << home.out;
}

TEST(CliCatalogue, WrongCallsAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"catalogue"}, "catalogue needs what to do: import FILE, list, find TEXT, export FILE"},
        {{"catalogue", "drop"}, "catalogue drop: no such thing to do"},
        {{"catalogue", "import"}, "catalogue import takes one FILE"},
        {{"catalogue", "list", "x"}, "catalogue list takes nothing after it, not also \"x\""},
        {{"catalogue", "find", "a", "b"},
         "catalogue takes import|list|find|export and FILE|TEXT, not a further \"b\""},
        {{"catalogue", "list", "--map", "A=Value"}, "--map is for catalogue import, not catalogue list"},
        {{"catalogue", "export", "p.sqlite", "--catalogue", "p.sqlite"}, "that is the catalogue itself"},
        {{"catalogue", "list", "--catalogue", ""}, "--catalogue needs a file name"},
        {{"attach"}, "attach needs --workbook"},
        {{"attach", "--workbook", "b.xlsx", "--map", "A=Value"}, "--map is for catalogue, not attach"},
        {{"create-bom", "--catalogue", "p.sqlite"},
         "--catalogue is for catalogue, attach or export, not create-bom"},
        {{"attach", "--workbook", "b.xlsx", "extra"}, "unknown option extra"},
        {{"attach", "--workbook", "b.xlsx", "--catalogue", "c.xlsx", "-o", "c.xlsx"},
         "the workbook would be saved over --catalogue c.xlsx"},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        const auto r = cli(dir, c.args);
        EXPECT_EQ(r.exitCode, kExitUsage) << r.out;
        EXPECT_TRUE(has(r.stdErr, c.message)) << c.args.front() << ": " << r.out;
    }
}

// A column export does not know by name takes the design's attribute, else the matched part's
// field, attribute or supplier number ("LCSC").
TW_SAMPLE_TEST(CliCatalogue, ExportTakesMatchedColumnsByName) {
    const auto board = test::padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(board);
    test::ScratchDir dir;
    ASSERT_EQ(cli(dir, {"create-bom", "--software", "Layout", "--layout", board.string(), "--prefix-mode",
                        "0", "--placement-report", "no", "-o", "bom.xlsx"})
                  .exitCode,
              kExitDone);
    const auto csv = dir.write("parts.csv", "Part Number,Value,Decal,MPN,Supplier,Supplier Number,Tolerance\n"
                                            "R-4K7,4.7K,0805,RC0805FR-074K7L,LCSC,C17673,1%\n");
    const std::string cat = dir.file("parts.sqlite").string();
    ASSERT_EQ(cli(dir, {"catalogue", "import", csv.string(), "--catalogue", cat}).exitCode, kExitDone);
    const auto r =
        cli(dir, {"export", "--workbook", "bom.xlsx", "--layout", board.string(), "--catalogue", cat,
                  "--columns", "Comment,Designator,Footprint,LCSC,MPN,Part Number,Tolerance"});
    ASSERT_EQ(r.exitCode, kExitDone) << r.out;
    const std::string bom = test::readFileBytes(dir.file("kicad_issue23241_partsandattr_real-bom.csv"));
    EXPECT_TRUE(bom.starts_with("\xEF\xBB\xBF"
                                "Comment,Designator,Footprint,LCSC,MPN,Part Number,Tolerance\r\n"))
        << bom;
    // 4.7K in O805: the catalogue's numbers; its tolerance is the board's own, which wins.
    const auto line = bom.find("\r\n4.7K,");
    ASSERT_NE(line, std::string::npos) << bom;
    const std::string fields = bom.substr(line + 2, bom.find("\r\n", line + 2) - line - 2);
    EXPECT_TRUE(has(fields, ",O805,C17673,RC0805FR-074K7L,R-4K7,")) << fields;
    EXPECT_FALSE(has(fields, "1%")) << fields;
    EXPECT_TRUE(has(bom, "\r\n10K,")) << bom;
    EXPECT_TRUE(has(bom.substr(bom.find("\r\n10K,")), ",O805,,,,")) << "no part for 10K";
}

} // namespace
} // namespace tw
