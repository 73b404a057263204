// Every kind of sheet we write, saved and printed the way a user prints it: through LibreOffice
// to PDF where it is installed, read back with pdftotext; the page setup the workbook keeps,
// read with openpyxl, everywhere.

#include "command/questions.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "routing/routing.h"
#include "support/sample_test.h"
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

// A few parts whose texts are wider than their characters count: decals of capitals, a value
// longer than a list's column may grow, a designator list of several lines.
std::string wideParts() {
    struct Part {
        std::string designator, decal, value;
    };
    std::vector<Part> parts = {{"U1", "BGA671_1MM_SOCKET", "XC6SLX45-2FGG676C"},
                               {"U2", "XC6SLX-FGG676", "XC6SLX45"},
                               {"U3", "XC6SLX-FGG676", "XC6SLX45"},
                               {"R1", "0603", "RES 10K 1% 0.1W THICK FILM AEC-Q200 AUTOMOTIVE GRADE"}};
    for (int i = 1; i <= 80; ++i)
        parts.push_back({"C" + std::to_string(i), "0603", "100nF"});
    std::ostringstream out;
    for (const Part& p : parts)
        out << "[\r\n" << p.designator << "\r\n" << p.decal << "\r\n" << p.value << "\r\n\r\n\r\n\r\n]\r\n";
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

// Create BOM on a Protel 99 SE netlist; the harness keeps the workbook open.
void createBom(test::Harness& h, const std::filesystem::path& netlist) {
    h.ctx.software = "Protel99se";
    h.dialogs.answer(question::kNetlist, netlist.string());
    h.dialogs.answer(question::kPrefixMode, "0");
    ASSERT_EQ(press(h.ctx, Button::CreateBom), Status::Done) << testing::PrintToString(h.dialogs.messages());
}

// Format BOM on a PADS Layout board, split by layer, saved as out.
void saveBoardBom(const test::ScratchDir& dir, const std::filesystem::path& board,
                  const std::filesystem::path& out) {
    test::Harness b(dir.path());
    pads::PadsHosts pads;
    b.ctx.pads = &pads;
    pads.layout.start();
    pads.layout.open(board);
    b.ctx.software = "Layout";
    b.dialogs.answer(question::kSplitByLayer, "yes");
    b.dialogs.answer(question::kKeepPartType, "yes");
    ASSERT_EQ(press(b.ctx, Button::FormatBom), Status::Done) << testing::PrintToString(b.dialogs.messages());
    sheet::saveXlsx(*b.excel.activeWorkbook(), out);
}

bool hasOpenpyxl() {
    return std::filesystem::exists(kPython) &&
           test::runProcess(kPython, {"-c", "import openpyxl"}).exitCode == 0;
}

// The books printed to PDF beside them by LibreOffice, as a user prints; why not, when it cannot.
std::string printToPdf(const test::ScratchDir& dir, const std::vector<std::filesystem::path>& books) {
    const std::string soffice = toolPath("soffice");
    if (soffice.empty() || toolPath("pdftotext").empty() || toolPath("pdfinfo").empty())
        return "LibreOffice (soffice) or poppler-utils is not installed";
    // A profile of its own: no first-start dialogue, nothing shared with the user's LibreOffice.
    // A LibreOffice that hangs (a stale lock, a missing library) ends this test, not the run.
    std::vector<std::string> args = {"120",
                                     soffice,
                                     "-env:UserInstallation=file://" + dir.file("profile").string(),
                                     "--headless",
                                     "--convert-to",
                                     "pdf",
                                     "--outdir",
                                     dir.path().string()};
    for (const auto& book : books)
        args.push_back(book.string());
    const test::ProcessResult r = test::runProcess("/usr/bin/timeout", args);
    for (auto pdf : books)
        if (r.exitCode != 0 || !std::filesystem::exists(pdf.replace_extension(".pdf")))
            return "soffice could not start or convert (exit " + std::to_string(r.exitCode) + "): " + r.out;
    return {};
}

// printed_pages.py's verdict on book printed: "ok" and the pages of each sheet, or the faults.
std::string printed(const std::filesystem::path& book, const std::string& design,
                    std::vector<std::string> sheets) {
    std::vector<std::string> args = {kScripts + "printed_pages.py",
                                     std::filesystem::path(book).replace_extension(".pdf").string(),
                                     book.string(), design};
    args.insert(args.end(), sheets.begin(), sheets.end());
    return python(args);
}

// The three sheets of a BOM workbook: one page wide, each row printed whole in its own band.
const std::vector<std::string> kBomSheets = {"--whole", "BOM Report", "List Report", "Change Report",
                                             "--rows",  "BOM Report", "List Report", "Change Report"};

struct PrintedSheets : ::testing::Test {
    test::ScratchDir dir;
    std::filesystem::path bomBook, specialBook, boardBook, wideBook;

    void SetUp() override {
        if (!hasOpenpyxl())
            GTEST_SKIP() << "no python3-openpyxl to read the page setup with";
        const auto netlist = dir.write("five_hundred.net", fiveHundredParts());
        // Create BOM; then Compare and the Special BOM on the same workbook.
        test::Harness h(dir.path());
        ASSERT_NO_FATAL_FAILURE(createBom(h, netlist));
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

        boardBook = dir.file("board-bom.xlsx");
        ASSERT_NO_FATAL_FAILURE(saveBoardBom(dir, kBoard, boardBook));

        test::Harness w(dir.path());
        ASSERT_NO_FATAL_FAILURE(createBom(w, dir.write("wide_parts.net", wideParts())));
        wideBook = dir.file("wide-bom.xlsx");
        sheet::saveXlsx(*w.ctx.readerBook, wideBook);
    }
};

// page_setup.py's fields of each sheet of book, by sheet name.
std::map<std::string, std::vector<std::string>> pageSetups(const std::filesystem::path& book) {
    std::istringstream lines(python({kScripts + "page_setup.py", book.string()}));
    std::map<std::string, std::vector<std::string>> sheets;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '|');)
            f.push_back(x);
        f.resize(std::max<std::size_t>(f.size(), 12)); // the last field may be empty
        sheets[f.at(0)] = f;
    }
    return sheets;
}

void expectPrintSetup(const std::vector<std::string>& f, const std::string& design) {
    EXPECT_EQ(f[1], "9") << "A4 in the C locale";
    EXPECT_EQ(f[3], "1 x 0") << "one page wide, as many tall as needed";
    EXPECT_EQ(f[4], "$1:$1") << "the title row on every page";
    EXPECT_EQ(f[6] + "|" + f[7], design + "|&A");
    EXPECT_EQ(f[8] + "|" + f[9], "&D|page &P of &N");
    EXPECT_EQ(f[10], "nogrid");
}

TEST_F(PrintedSheets, EverySheetKeepsItsPageSetup) {
    auto sheets = pageSetups(specialBook);
    ASSERT_EQ(sheets.size(), 4u) << "Special BOM, BOM Report, Compare, Change Report";
    for (const auto& [name, f] : sheets) {
        SCOPED_TRACE(name);
        expectPrintSetup(f, "five_hundred.net");
    }
    // The used block only, not the rows the text format reaches.
    EXPECT_EQ(sheets["BOM Report"][5], "$A$1:$E$17");
    EXPECT_EQ(sheets["Change Report"][5], "$A$1:$H$501");
    EXPECT_EQ(sheets["BOM Report"][2], "portrait");
    EXPECT_EQ(sheets["Change Report"][2], "portrait");
    // The long lists wrap in the capped column: their rows are as tall as their lines (measured
    // in the font's widths, a comma narrower than a digit), the others keep the height of their
    // font; the Change Report's titles of 15 points get theirs.
    EXPECT_EQ(sheets["BOM Report"][11], "3=25,5=87.5,6=75,8=112.5,10=25,12=37.5");
    EXPECT_EQ(sheets["Change Report"][11], "1=20.5");

    // A board's List Report prints as its other sheets do.
    sheets = pageSetups(boardBook);
    ASSERT_TRUE(sheets.contains("List Report"));
    for (const auto& [name, f] : sheets) {
        SCOPED_TRACE(name);
        expectPrintSetup(f, "pads_layout_smd_and_dip_on_both_sides.asc");
    }
    EXPECT_EQ(sheets["List Report"][5], "$A$1:$M$10");
    EXPECT_EQ(sheets["List Report"][11], "1=20.5");
}

// Each row of a sheet prints in a band of its own (a wrapped decal or value lies inside its row,
// not over the row above or below it), every cell of a row starts on the row's first line (a
// value beside its first designators), and no text is cut by the next column (the List Report's
// titles and decals whole).
TEST_F(PrintedSheets, LibreOfficePrintsEachRowWholeBesideItsTitleRowOnEveryPage) {
    if (const std::string why = printToPdf(dir, {bomBook, specialBook, boardBook, wideBook}); !why.empty())
        GTEST_SKIP() << why << ": only the page setup is checked";
    EXPECT_EQ(printed(bomBook, "five_hundred.net", kBomSheets),
              "ok BOM Report=1 List Report=11 Change Report=11\n");
    EXPECT_EQ(printed(specialBook, "five_hundred.net",
                      {"--whole", "Special BOM", "BOM Report", "Compare", "Change Report", "--rows",
                       "Special BOM", "BOM Report", "Change Report"}),
              "ok Special BOM=3 BOM Report=1 Compare=11 Change Report=11\n");
    EXPECT_EQ(printed(boardBook, "pads_layout_smd_and_dip_on_both_sides.asc", kBomSheets),
              "ok BOM Report=1 List Report=1 Change Report=1\n");
    EXPECT_EQ(printed(wideBook, "wide_parts.net", kBomSheets),
              "ok BOM Report=1 List Report=2 Change Report=3\n");
}

// The real boards' decals ("RESC1005X40N", "CAPC1608X90N"), values and long designator lists print
// whole, each row in its band, on every sheet of their board BOM.
TW_SAMPLE_TEST(PrintedSampleBoards, EveryRowOfTheBoardBomPrintsWhole) {
    if (!hasOpenpyxl())
        GTEST_SKIP() << "no python3-openpyxl to read the workbook with";
    const char* const boards[] = {"kicad_issue23241_partsandattr_real.asc", "kicad_issue23297_real.asc",
                                  "kicad_issue23540_test_import_real.asc"};
    test::ScratchDir dir;
    std::vector<std::filesystem::path> books;
    for (const char* name : boards) {
        const auto board = test::padsSample(name);
        TW_REQUIRE_SAMPLE(board);
        books.push_back(dir.file(std::filesystem::path(name).replace_extension(".xlsx").string()));
        ASSERT_NO_FATAL_FAILURE(saveBoardBom(dir, board, books.back()));
    }
    if (const std::string why = printToPdf(dir, books); !why.empty())
        GTEST_SKIP() << why;
    for (std::size_t i = 0; i < books.size(); ++i) {
        const std::string verdict = printed(books[i], boards[i], kBomSheets);
        EXPECT_EQ(verdict.substr(0, 3), "ok ") << boards[i] << "\n" << verdict;
    }
}

} // namespace
} // namespace tw
