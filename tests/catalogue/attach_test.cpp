// Attach part numbers on the BOM of real boards: each outcome of the match on the "Purchasing"
// sheet as openpyxl reads it, the workbook's own sheets as they were, the design's part numbers.

#include "../hosts/pads/pads_samples.h"
#include "catalogue/attach.h"
#include "catalogue/catalogue_test_support.h"
#include "cli/exit_codes.h"
#include "common/errors.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"
#include "routing/routing.h"
#include "support/sample_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tw {
namespace {

using catalogue::Catalogue;
using catalogue::OpenMode;
using catalogue::Part;
using test::runProcess;

const std::string kCells = std::string(TALLOWIN_TESTS_DIR) + "/bom/workbook_cells.py";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The cells of the sheets as openpyxl reads them: "Purchasing!F4 \"R-4K7\"", bold and fills.
std::vector<std::string> openpyxlCells(const std::filesystem::path& xlsx,
                                       const std::vector<std::string>& sheets) {
    std::vector<std::string> args = {kCells, xlsx.string()};
    args.insert(args.end(), sheets.begin(), sheets.end());
    const auto r = runProcess("/usr/bin/python3", args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return linesOf(r.stdOut);
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The catalogue of the board's resistors: one of a value, two of another, one of the right value
// and decal in the wrong class, and the BOM Report's "Resister" spelt the usual way.
const char* kBoardCatalogue = "Part Number,Class,Value,Decal,Manufacturer,MPN,Supplier,Supplier Number\n"
                              "R-4K7,Resistor,4.7K,0805,Yageo,RC0805FR-074K7L,LCSC,C17673\n"
                              "R-10K-A,,10K,R0805,Yageo,RC0805FR-0710KL,LCSC,C17414\n"
                              "R-10K-B,Resister,10K,0805,UNI-ROYAL,0805W8F1002T5E,LCSC,C25744\n"
                              "C-0-0805,Capacitor,0,0805,Murata,GRM0,LCSC,C0\n";

TW_SAMPLE_TEST(Attach, TheLinesOfARealBoardGetEachOutcomeOnThePurchasingSheet) {
    const auto board = test::padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(board);
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3 with openpyxl to read the sheets";
    test::ScratchDir dir;
    const auto made = runProcess(TALLOWIN_CLI,
                                 {"create-bom", "--software", "Layout", "--layout", board.string(),
                                  "--prefix-mode", "0", "--placement-report", "no", "-o", "bom.xlsx"},
                                 dir.path());
    ASSERT_EQ(made.exitCode, cli::kExitDone) << made.out;
    const auto csv = dir.write("parts.csv", kBoardCatalogue);
    const std::string cat = dir.file("parts.sqlite").string();
    const auto imported = runProcess(TALLOWIN_CLI, {"catalogue", "import", csv.string(), "--catalogue", cat});
    ASSERT_EQ(imported.exitCode, cli::kExitDone) << imported.out;
    const auto r =
        runProcess(TALLOWIN_CLI, {"attach", "--workbook", "bom.xlsx", "--catalogue", cat}, dir.path());
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_EQ(r.stdOut,
              "\"Purchasing\": 12 lines of the BOM Report against the catalogue " + cat +
                  ": 1 matched, 10 no match, 1 several matches, 0 from the design, 0 disagreeing with the "
                  "design\nsaved bom-purchasing.xlsx\n");

    const auto out = dir.file("bom-purchasing.xlsx");
    const auto cells = openpyxlCells(out, {"Purchasing"});
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0], "sheets: BOM Report, List Report, Change Report, Purchasing");
    // Row 4: 4.7K in O805, of the class Resister: the one part; the rows of undecided lines filled.
    for (const char* line :
         {"Purchasing!A1 \"No\" bold fill=20C5FB", "Purchasing!F1 \"Part Number\" bold fill=20C5FB",
          "Purchasing!K1 \"Status\" bold fill=20C5FB", "Purchasing!A4 1", "Purchasing!B4 \"4.7K\"",
          "Purchasing!C4 \"O805\"", "Purchasing!D4 16", "Purchasing!F4 \"R-4K7\"", "Purchasing!G4 \"Yageo\"",
          "Purchasing!H4 \"RC0805FR-074K7L\"", "Purchasing!I4 \"LCSC\"", "Purchasing!J4 \"C17673\"",
          "Purchasing!K4 \"matched\"", "Purchasing!B5 \"10K\" fill=FFEB9C",
          "Purchasing!K5 \"several matches\" fill=FFEB9C", "Purchasing!L5 \"R-10K-A, R-10K-B\" fill=FFEB9C",
          "Purchasing!B6 \"0\" fill=FFEB9C", "Purchasing!K6 \"no match\" fill=FFEB9C"})
        EXPECT_TRUE(has(cells, line)) << line;
    EXPECT_FALSE(has(cells, "Purchasing!F6 \"C-0-0805\" fill=FFEB9C")) << "a capacitor for a resistor line";
    EXPECT_TRUE(std::none_of(cells.begin(), cells.end(),
                             [](const std::string& l) { return l.starts_with("Purchasing!F5 "); }));

    // The sheets the workbook had read as they did.
    const std::vector<std::string> own = {"BOM Report", "List Report", "Change Report"};
    auto before = openpyxlCells(dir.file("bom.xlsx"), own);
    auto after = openpyxlCells(out, own);
    before.erase(before.begin());
    after.erase(after.begin());
    EXPECT_EQ(after, before);

    // Attached again, the sheet is made anew in its place.
    const auto again = runProcess(
        TALLOWIN_CLI, {"attach", "--workbook", out.string(), "--catalogue", cat, "-o", "again.xlsx"},
        dir.path());
    ASSERT_EQ(again.exitCode, cli::kExitDone) << again.out;
    EXPECT_EQ(openpyxlCells(dir.file("again.xlsx"), {})[0],
              "sheets: BOM Report, List Report, Change Report, Purchasing");
}

struct DesignCase {
    const char* name;
    std::vector<Part> catalogue;
    std::string status, partNumber, note; // of the diode D1, whose design says 301189
};

// The board's parts carry their company part number in "WDI P/N": R1 300110, D1 301189.
TW_SAMPLE_TEST(Attach, TheDesignsPartNumberWinsAndADisagreementIsFlagged) {
    const auto board = test::padsSample("kicad_issue23297_real.asc");
    TW_REQUIRE_SAMPLE(board);
    const Part r1{
        .partNumber = "300110", .value = "1K00", .decal = "RESC1005X40N", .manufacturer = "generic"};
    const Part diode{
        .partNumber = "301189", .value = "NC", .decal = "SOT95P280X100-6N", .mpn = "DT1042-04SO-7"};
    const Part other{.partNumber = "D-OTHER", .value = "NC", .decal = "SOT95P280X100-6N"};
    const Part elsewhere{.partNumber = "301189", .value = "TVS", .decal = "SOT-23-6"};
    const DesignCase cases[] = {
        {"the catalogue agrees", {r1, diode}, "matched", "301189", ""},
        {"the design's among several",
         {r1, diode, other},
         "matched",
         "301189",
         "the design's part number, among 2 matches"},
        {"the catalogue matches another part",
         {r1, other},
         "design disagrees",
         "301189",
         "the design's part number 301189; the catalogue matches D-OTHER"},
        {"the catalogue knows it as another part",
         {r1, elsewhere},
         "design disagrees",
         "301189",
         "the design's part number 301189 is TVS/SOT-23-6 in the catalogue"},
        {"the catalogue knows nothing of it",
         {r1},
         "from the design",
         "301189",
         "the design's part number; not in the catalogue"},
    };
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        test::Harness h(dir.path(), Workspace::Pads::With);
        const std::string cat = dir.file("parts.sqlite").string();
        Catalogue::open(cat, OpenMode::Create).importParts(c.catalogue);
        h.ctx.pads->layout.start();
        h.ctx.pads->layout.open(board);
        h.ctx.software = "Layout";
        h.dialogs.answer("prefix-mode", "0");
        h.dialogs.answer("placement-report", "no");
        ASSERT_EQ(press(h.ctx, Button::CreateBom), Status::Done);
        const auto summary = catalogue::attachPartNumbers(h.ctx, {cat, {"WDI P/N"}});
        EXPECT_EQ(summary.lines, 2u);
        const sheet::Worksheet& ws = *h.excel.activeWorkbook()->findSheet("Purchasing");
        EXPECT_EQ(ws.value(2, 6).toText(), "300110"); // R1
        EXPECT_EQ(ws.value(2, 11).toText(), "matched");
        EXPECT_EQ(ws.value(3, 5).toText(), "D1");
        EXPECT_EQ(ws.value(3, 11).toText(), c.status);
        EXPECT_EQ(ws.value(3, 6).toText(), c.partNumber);
        EXPECT_EQ(ws.value(3, 12).toText(), c.note);
        const bool flagged = c.status == "design disagrees";
        EXPECT_EQ(ws.format(3, 1).fill == sheet::rgb(255, 199, 206), flagged);
    }
}

TEST(Attach, StopsWithoutABomReportOrACatalogueAndWritesNothing) {
    test::ScratchDir dir;
    test::Harness h(dir.path());
    const std::string cat = dir.file("parts.sqlite").string();
    auto errorOf = [&](const std::string& where) {
        try {
            catalogue::attachPartNumbers(h.ctx, {where, {}});
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(errorOf(cat), "no BOM workbook is open to attach part numbers to");
    h.excel.start();
    sheet::Workbook& book = h.excel.addWorkbook();
    EXPECT_EQ(errorOf(cat), book.name() + ": no sheet \"BOM Report\" to attach part numbers to");
    book.renameSheet(1, "BOM Report");
    book.sheet(1).setValue(2, 1, Value("Chip"));
    EXPECT_EQ(errorOf(cat), book.name() + ", sheet \"BOM Report\": no BOM lines to match; nothing written");
    book.sheet(1).setValue(3, 1, Value(1));
    book.sheet(1).setValue(3, 2, Value("10K"));
    book.sheet(1).setValue(3, 5, Value("R1"));
    EXPECT_TRUE(errorOf(cat).starts_with("no parts catalogue at " + cat)) << errorOf(cat);
    EXPECT_FALSE(std::filesystem::exists(cat)) << "a reading command made a catalogue";
    EXPECT_EQ(book.sheetCount(), 3u);
}

} // namespace
} // namespace tw
