// Every BOM sheet we write, saved and read back with openpyxl: values, decals, names, designators and
// headings are text and serial numbers and quantities numbers on every row, above and below the
// rows the text format was first given to.

#include "cli/exit_codes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::runProcess;

const std::string kData = TALLOWIN_TEST_DATA;

// The script path is appended to the tests folder as it stands, so it must begin with a slash. A
// failing script is recorded without ending the test, and its output is still handed back for the
// caller's checks.
std::string python(const char* script, const std::filesystem::path& xlsx, const std::string& sheet) {
    const auto r =
        runProcess("/usr/bin/python3", {std::string(TALLOWIN_TESTS_DIR) + script, xlsx.string(), sheet});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r.out;
}

TEST(BomTextCells, TextsStayTextAndCountsNumbersOnEveryBomSheet) {
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3 to read the workbooks with openpyxl";
    test::ScratchDir dir;
    const auto created = dir.file("created.xlsx");
    const auto byLayer = dir.file("by-layer.xlsx");
    const auto byMount = dir.file("by-mount.xlsx");
    const auto printable = dir.file("printable.xlsx");
    const std::string board = kData + "/pads_layout_values_007_decals_0201_0402.asc";
    struct Run {
        std::vector<std::string> args;
        std::filesystem::path out;
        const char* sheet;
    };
    // The order matters: the last run takes created.xlsx, which the first run writes, as its input
    // workbook. The two board runs differ in the split answer and in the file they write.
    const Run runs[] = {
        {{"create-bom", "--software", "Protel99se", "--netlist",
          kData + "/protel99se_values_007_decals_0201_0402.net", "--prefix-mode", "0"},
         created,
         "BOM Report"},
        {{"format-bom", "--software", "Layout", "--layout", board, "--split-by-layer", "yes",
          "--keep-part-type", "yes"},
         byLayer,
         "BOM Report"},
        {{"format-bom", "--software", "Layout", "--layout", board, "--split-by-layer", "no",
          "--keep-part-type", "yes"},
         byMount,
         "BOM Report"},
        // Format BOM on what Create BOM saved.
        {{"format-bom", "--workbook", created.string(), "--confirm-workbook", "yes", "--refdes-columns", "5"},
         printable,
         "Special BOM"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.out.filename().string());
        auto args = run.args;
        args.insert(args.end(), {"-o", run.out.string()});
        const auto r = runProcess(TALLOWIN_CLI, args);
        // A fatal check, since the scripts below need this run's workbook and the last run needs
        // the first one's.
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
        const std::string kinds = python("/format/bom_cell_kinds.py", run.out, run.sheet);
        EXPECT_EQ(kinds.find('!'), std::string::npos) << "cells out of kind:\n" << kinds;
        // An output with no lines at all would also have no '!' in it. Asking for the sheet's name
        // at position 0 makes sure the script did report on this sheet.
        EXPECT_EQ(kinds.rfind(std::string(run.sheet) + ": ", 0), 0u) << kinds;
        const std::string cells = python("/bom/workbook_cells.py", run.out, run.sheet);
        // The space, the quotes and the line end pin the whole cell: a value that had turned into
        // the number 7 would be printed without quotes and zeros, and "10201" would not match
        // either.
        for (const char* text : {" \"007\"\n", " \"0201\"\n"})
            EXPECT_NE(cells.find(text), std::string::npos) << text << "\n" << cells;
    }
}

} // namespace
} // namespace tw
