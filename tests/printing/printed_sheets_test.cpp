// Every kind of sheet we write, saved and printed the way a user prints it: through LibreOffice
// to PDF where it is installed, read back with pdftotext; the page setup the workbook keeps,
// read with openpyxl, everywhere.

#include "command/questions.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "routing/routing.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace tw {
namespace {

const char* const kPython = "/usr/bin/python3";
const std::string kScripts = std::string(TALLOWIN_TESTS_DIR) + "/printing/";
const std::string kBoard = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_smd_and_dip_on_both_sides.asc";

// 500 parts in the Protel 99se format, with groups long enough to wrap in the capped column.
std::string fiveHundredParts() {
    struct Kind {
        const char* prefix;
        int count;
        const char* decal;
        const char* value;
    };
    const Kind kinds[] = {{"C", 150, "0603", "100nF"},    {"R", 120, "0603", "10K"},
                          {"R", 80, "0805", "4.7K"},      {"U", 40, "SOIC-8", "LM358"},
                          {"D", 50, "SOD-123", "1N4148"}, {"L", 30, "0805", "10uH"},
                          {"J", 20, "HDR-2", "NC"},       {"Y", 10, "HC49", "8MHz"}};
    std::map<std::string, int> next;
    std::ostringstream out;
    for (const Kind& k : kinds)
        for (int i = 0; i < k.count; ++i)
            out << "[\r\n"
                << k.prefix << ++next[k.prefix] << "\r\n"
                << k.decal << "\r\n"
                << k.value << "\r\n\r\n\r\n\r\n]\r\n";
    return out.str();
}

// Where a program is on the PATH; empty when it is not.
std::string toolPath(const std::string& tool) {
    const test::ProcessResult r = test::runProcess("/bin/sh", {"-c", "command -v " + tool});
    std::string path = r.exitCode == 0 ? r.stdOut : "";
    while (!path.empty() && path.back() == '\n')
        path.pop_back();
    return path;
}

std::string python(const std::vector<std::string>& args) {
    const test::ProcessResult r = test::runProcess(kPython, args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r.stdOut;
}

struct PrintedSheets : ::testing::Test {
    test::ScratchDir dir;
    std::filesystem::path bomBook, specialBook, boardBook;

    void SetUp() override {
        if (!std::filesystem::exists(kPython) ||
            test::runProcess(kPython, {"-c", "import openpyxl"}).exitCode != 0)
            GTEST_SKIP() << "no python3-openpyxl to read the page setup with";
        const auto netlist = dir.write("five_hundred.net", fiveHundredParts());
        // Create BOM; then Compare and the Special BOM on the same workbook.
        test::Harness h(dir.path());
        h.ctx.software = "Protel99se";
        h.dialogs.answer(question::kNetlist, netlist.string());
        h.dialogs.answer(question::kPrefixMode, "0");
        ASSERT_EQ(press(h.ctx, Button::CreateBom), Status::Done)
            << testing::PrintToString(h.dialogs.messages());
        sheet::Workbook& book = *h.ctx.readerBook;
        bomBook = dir.file("five_hundred-bom.xlsx");
        sheet::saveXlsx(book, bomBook);
        ASSERT_EQ(press(h.ctx, Button::Compare), Status::Done)
            << testing::PrintToString(h.dialogs.messages());
        h.ctx.software = kInitialSoftwareText;
        h.dialogs.answer(question::kConfirmWorkbook, "yes");
        h.dialogs.answer(question::kRefDesColumns, "5");
        ASSERT_EQ(press(h.ctx, Button::FormatBom), Status::Done)
            << testing::PrintToString(h.dialogs.messages());
        specialBook = dir.file("five_hundred-special.xlsx");
        sheet::saveXlsx(book, specialBook);

        // The board BOM.
        test::Harness b(dir.path());
        pads::PadsHosts pads;
        b.ctx.pads = &pads;
        pads.layout.start();
        pads.layout.open(kBoard);
        b.ctx.software = "Layout";
        b.dialogs.answer(question::kSplitByLayer, "yes");
        b.dialogs.answer(question::kKeepPartType, "yes");
        ASSERT_EQ(press(b.ctx, Button::FormatBom), Status::Done)
            << testing::PrintToString(b.dialogs.messages());
        boardBook = dir.file("board-bom.xlsx");
        sheet::saveXlsx(*b.excel.activeWorkbook(), boardBook);
    }
};

TEST_F(PrintedSheets, EverySheetKeepsItsPageSetup) {
    std::istringstream lines(python({kScripts + "page_setup.py", specialBook.string()}));
    std::map<std::string, std::vector<std::string>> sheets;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '|');)
            f.push_back(x);
        f.resize(std::max<std::size_t>(f.size(), 12)); // the last field may be empty
        sheets[f.at(0)] = f;
    }
    ASSERT_EQ(sheets.size(), 4u) << "Special BOM, BOM Report, Compare, Change Report";
    for (const auto& [name, f] : sheets) {
        SCOPED_TRACE(name);
        EXPECT_EQ(f[1], "9") << "A4 in the C locale";
        EXPECT_EQ(f[3], "1 x 0") << "one page wide, as many tall as needed";
        EXPECT_EQ(f[4], "$1:$1") << "the title row on every page";
        EXPECT_EQ(f[6] + "|" + f[7], "five_hundred.net|&A");
        EXPECT_EQ(f[8] + "|" + f[9], "&D|page &P of &N");
        EXPECT_EQ(f[10], "nogrid");
    }
    // The used block only, not the rows the text format reaches.
    EXPECT_EQ(sheets["BOM Report"][5], "$A$1:$E$17");
    EXPECT_EQ(sheets["Change Report"][5], "$A$1:$H$501");
    EXPECT_EQ(sheets["BOM Report"][2], "portrait");
    EXPECT_EQ(sheets["Change Report"][2], "portrait");
    // The long lists wrap in the capped column: their rows are as tall as their lines, the others
    // keep the height of their font.
    EXPECT_EQ(sheets["BOM Report"][11], "3=37.5,5=87.5,6=75,8=125,10=25,12=37.5");
}

TEST_F(PrintedSheets, LibreOfficePrintsEachPageWithItsTitleRowAndValuesBesideTheirDesignators) {
    const std::string soffice = toolPath("soffice");
    if (soffice.empty() || toolPath("pdftotext").empty() || toolPath("pdfinfo").empty())
        GTEST_SKIP()
            << "LibreOffice (soffice) or poppler-utils is not installed: only the page setup is checked";
    // A profile of its own: no first-start dialogue, nothing shared with the user's LibreOffice.
    const std::filesystem::path profile = dir.file("profile");
    // A LibreOffice that hangs (a stale lock, a missing library) ends this test, not the run.
    const test::ProcessResult r = test::runProcess(
        "/usr/bin/timeout",
        {"120", soffice, "-env:UserInstallation=file://" + profile.string(), "--headless", "--convert-to",
         "pdf", "--outdir", dir.path().string(), bomBook.string(), specialBook.string(), boardBook.string()});
    if (r.exitCode != 0 || !std::filesystem::exists(dir.file("board-bom.pdf")))
        GTEST_SKIP() << "soffice could not start or convert (exit " << r.exitCode << "): " << r.out;
    EXPECT_EQ(python({kScripts + "printed_pages.py", dir.file("five_hundred-bom.pdf").string(),
                      bomBook.string(), "five_hundred.net", "--whole", "BOM Report"}),
              "ok BOM Report=1 List Report=11 Change Report=11\n");
    EXPECT_EQ(
        python({kScripts + "printed_pages.py", dir.file("five_hundred-special.pdf").string(),
                specialBook.string(), "five_hundred.net", "--whole", "Special BOM", "BOM Report", "Compare"}),
        "ok Special BOM=3 BOM Report=1 Compare=11 Change Report=11\n");
    EXPECT_EQ(python({kScripts + "printed_pages.py", dir.file("board-bom.pdf").string(), boardBook.string(),
                      "pads_layout_smd_and_dip_on_both_sides.asc", "--whole", "BOM Report"}),
              "ok BOM Report=1 List Report=1 Change Report=1\n");
}

} // namespace
} // namespace tw
