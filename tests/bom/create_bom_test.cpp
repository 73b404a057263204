#include "bom/bom_build.h"
#include "bom/cells_text.h"
#include "common/errors.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "routing/routing.h"
#include "sources/reader_run.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tw {
namespace {

const std::string kBoard = std::string(TALLOWIN_TEST_DATA) + "/bom_mixed_board.net";

// The BOM Report of bom_mixed_board.net, row by row: texts are text and numbers numbers on every
// row, inside the text format (to row 12, CurRow) and below it ("1206" stays a decal).
using Row = std::vector<std::string>;
const std::vector<Row> kReport = {
    {R"("No")", R"("Value")", R"("Decal")", R"("QTY")", R"("Name")"},
    {R"("Chip")", R"(_)", R"(_)", R"(1)", R"(_)"},
    {R"(1)", R"("LM358")", R"("SOIC-8")", R"(1)", R"("U1")"},
    {R"("Resister")", R"(_)", R"(_)", R"(3)", R"(_)"},
    {R"(1)", R"("10K")", R"("O603")", R"(1)", R"("R1")"},
    {R"(2)", R"("10k")", R"("O603")", R"(1)", R"("R2")"},
    {R"(3)", R"("4.7KR")", R"("1206")", R"(1)", R"("R3")"},
    {R"("Connector")", R"(_)", R"(_)", R"(1)", R"(_)"},
    {R"(1)", R"("10P")", R"("O603")", R"(1)", R"("CN1")"},
    {R"("Capacitor")", R"(_)", R"(_)", R"(4)", R"(_)"},
    {R"(1)", R"("104")", R"("O603")", R"(2)", R"("C1,C2")"},
    {R"(2)", R"("10")", R"("O805")", R"(1)", R"("C3")"},
    {R"(3)", R"("4.7UF TANTALUM")", R"("CASE-B")", R"(1)", R"("C4")"},
    {R"("Diode")", R"(_)", R"(_)", R"(1)", R"(_)"},
    {R"(1)", R"("1N4148")", R"("SOD-123")", R"(1)", R"("D1")"},
    {R"("Unknow")", R"(_)", R"(_)", R"(1)", R"(_)"},
    {R"(1)", R"("8MHz")", R"("1206")", R"(1)", R"("X1")"},
    {R"("Total:")", R"(_)", R"(_)", R"(11)", R"(_)"},
};
const std::vector<std::size_t> kClassRows = {2, 4, 8, 10, 14, 16, 18};

// Change Report rows: designator, value, decal, V-Change, D-Change.
const std::vector<std::string> kChanges = {
    R"("U1" "LM358" "SOIC-8" _ _)",          R"("R1" "10K" "O603" _ "Yes")",
    R"("C1" "104" "O603" "Yes" "Yes")",      R"("R2" "10k" "O603" _ "Yes")",
    R"("C2" "104" "O603" "Yes" "Yes")",      R"("C3" "10" "O805" "Yes" "Yes")",
    R"("R3" "4.7KR" "1206" "Yes" "Yes")",    R"("CN1" "10P" "O603" _ "Yes")",
    R"("C4" "4.7UF TANTALUM" "CASE-B" _ _)", R"("D1" "1N4148" "SOD-123" _ _)",
    R"("X1" "8MHz" "1206" _ "Yes")",
};

std::string joined(const Row& cells) {
    std::string out;
    for (const auto& c : cells)
        out += (out.empty() ? "" : " ") + c;
    return out;
}

struct CreateBom : ::testing::Test {
    test::Harness h;
    Status run(const std::string& netlist) {
        h.dialogs.answer("netlist", netlist);
        h.dialogs.answer("prefix-mode", "0");
        h.ctx.software = "Protel99se";
        return press(h.ctx, Button::CreateBom);
    }
    std::string row(sheet::Worksheet& ws, std::size_t r, std::size_t c1, std::size_t c2) {
        return test::cellsText(ws.range(r, c1, r, c2).values());
    }
};

TEST_F(CreateBom, BuildsTheThreeSheetsOfTheReadersWorkbook) {
    ASSERT_EQ(run(kBoard), Status::Done) << testing::PrintToString(h.dialogs.messages());
    ASSERT_NE(h.ctx.readerBook, nullptr);
    sheet::Workbook& book = *h.ctx.readerBook;
    ASSERT_EQ(book.sheetCount(), 3u);
    EXPECT_EQ(book.sheet(1).name(), "BOM Report");
    EXPECT_EQ(book.sheet(2).name(), "List Report");
    EXPECT_EQ(book.sheet(3).name(), "Change Report");
    EXPECT_EQ(book.activeIndex(), 1u);

    sheet::Worksheet& bom = book.sheet(1);
    for (std::size_t r = 1; r <= kReport.size(); ++r)
        EXPECT_EQ(row(bom, r, 1, 5), joined(kReport[r - 1])) << "row " << r;
    EXPECT_TRUE(bom.value(kReport.size() + 1, 1).isEmpty());
    for (const std::size_t r : kClassRows) {
        EXPECT_TRUE(bom.format(r, 1).bold) << r;
        EXPECT_TRUE(bom.format(r, 4).bold) << r;
        for (std::size_t c = 1; c <= 5; ++c)
            EXPECT_EQ(bom.format(r, c).fill, sheet::rgb(254, 176, 168)) << r << "," << c;
    }
    EXPECT_FALSE(bom.format(3, 1).bold);
    EXPECT_FALSE(bom.format(3, 1).fill);
    EXPECT_EQ(bom.format(1, 1).fill, sheet::rgb(32, 197, 251));
    EXPECT_EQ(bom.format(18, 5).fontSize, 9);
    EXPECT_TRUE(bom.format(18, 5).wrap);
    EXPECT_EQ(bom.format(18, 5).bottom, sheet::Line::Medium);
    EXPECT_EQ(bom.format(18, 6).bottom, sheet::Line::None);
    EXPECT_EQ(bom.format(9, 3).left, sheet::Line::Thin);
    EXPECT_EQ(bom.autoFilter(), parseRange("A1:E1"));

    sheet::Worksheet& changes = book.sheet(3);
    EXPECT_EQ(row(changes, 1, 1, 8),
              R"("No." "Value" "PartDecal" "Qty" "RefDes" "Part Type" "V-Change" "D-Change")");
    for (std::size_t i = 1; i <= kChanges.size(); ++i) {
        const std::string got =
            row(changes, i + 1, 5, 5) + " " + row(changes, i + 1, 2, 3) + " " + row(changes, i + 1, 7, 8);
        EXPECT_EQ(got, kChanges[i - 1]) << "row " << i + 1;
    }
    EXPECT_EQ(changes.value(12, 1), Value("11"));
    EXPECT_TRUE(changes.format(1, 8).bold);
    EXPECT_EQ(changes.format(1, 8).fontSize, 15);
    EXPECT_EQ(changes.format(1, 8).fill, sheet::rgb(254, 160, 144));
    EXPECT_EQ(changes.autoFilter(), parseRange("A1:H12"));
    EXPECT_EQ(book.sheet(2).value(5, 3), Value("0603")); // the reader's sheet unchanged

    EXPECT_FALSE(h.state.BomTable.isArray());
    EXPECT_EQ(h.state.XlApp, nullptr);
    EXPECT_FALSE(h.excel.enableEvents);
    EXPECT_TRUE(h.excel.screenUpdating);
    EXPECT_EQ(h.state.TotalQty, Value(11));
    EXPECT_EQ(h.state.PartCount, Value(11)); // kept for later commands
}

TEST_F(CreateBom, NoPartsStillNamesAndFormatsTheSheets) {
    // No netlist reader gets here without parts (an empty file stops it), so the reader's sheet is
    // laid out for none directly.
    h.excel.start();
    writeRawComponentSheet(h.ctx, ReadResult{});
    转换(h.ctx);
    sheet::Workbook& book = *h.ctx.readerBook;
    EXPECT_EQ(book.sheet(1).name(), "BOM Report");
    EXPECT_EQ(book.sheet(3).name(), "Change Report");
    EXPECT_EQ(row(book.sheet(1), 2, 1, 5), R"("Total:" _ _ 0 _)");
    EXPECT_EQ(book.sheet(3).value(1, 7), Value("V-Change"));
    EXPECT_TRUE(book.sheet(3).value(2, 1).isEmpty());
}

TEST_F(CreateBom, ReaderWithoutWorkbookLeavesOtherWorkbooksAlone) {
    h.excel.start();
    sheet::Workbook& other = h.excel.addWorkbook();
    other.sheet(1).setValue(1, 1, Value("mine"));
    test::ScratchDir dir;
    EXPECT_EQ(run(dir.file("missing.net").string()), Status::Stopped);
    EXPECT_EQ(h.ctx.readerBook, nullptr);
    EXPECT_EQ(other.sheet(1).name(), "Sheet1");
    EXPECT_EQ(other.sheet(1).value(1, 1), Value("mine"));
    EXPECT_EQ(other.sheet(1).value(2, 1), Value());

    // Called without a reader's workbook, the BOM building refuses rather than take another one.
    EXPECT_THROW(转换(h.ctx), Error);
    EXPECT_EQ(other.sheet(3).name(), "Sheet3");
}

TEST_F(CreateBom, WorkbookWithoutThreeSheetsIsRefusedBeforeAnyChange) {
    sheet::Workbook& book = h.excel.addWorkbook();
    book.deleteSheet(3);
    h.ctx.readerBook = &book;
    Table bom(1, 8);
    bom(1, 2) = Value("100nF");
    bom(1, 5) = Value("C1");
    h.state.BomTable = Value(bom);
    h.state.PartCount = Value(1);
    h.state.CurRow = 2;
    EXPECT_THROW(转换(h.ctx), Error);
    EXPECT_EQ(h.state.BomTable.table()(1, 2), Value("100nF"));
    EXPECT_EQ(book.sheet(1).name(), "Sheet1");
    EXPECT_TRUE(book.sheet(1).value(1, 1).isEmpty());
}

// Lines of the saved workbook as openpyxl reads it, through tests/bom/workbook_cells.py.
std::vector<std::string> openpyxlLines(const std::filesystem::path& xlsx,
                                       const std::vector<std::string>& sheets) {
    std::vector<std::string> args = {std::string(TALLOWIN_TESTS_DIR) + "/bom/workbook_cells.py",
                                     xlsx.string()};
    args.insert(args.end(), sheets.begin(), sheets.end());
    const auto r = test::runProcess("/usr/bin/python3", args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CreateBomCli, SavedWorkbookAsOpenpyxlReadsIt) {
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    test::ScratchDir dir;
    const auto out = dir.file("out.xlsx");
    const auto cli = test::runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Protel99se", "--netlist",
                                                     kBoard, "--prefix-mode", "0", "-o", out.string()});
    ASSERT_EQ(cli.exitCode, 0) << cli.out;

    const auto lines = openpyxlLines(out, {"BOM Report", "Change Report", "List Report"});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "sheets: BOM Report, List Report, Change Report");

    // Every cell of the BOM Report, in order, from the same table as the in-memory test.
    std::vector<std::string> want;
    const char* cols = "ABCDE";
    for (std::size_t r = 1; r <= kReport.size(); ++r) {
        const bool classRow = std::find(kClassRows.begin(), kClassRows.end(), r) != kClassRows.end();
        for (std::size_t c = 0; c < 5; ++c) {
            const std::string& cell = kReport[r - 1][c];
            if (cell == "_")
                continue;
            std::string line = "BOM Report!" + std::string(1, cols[c]) + std::to_string(r) + " " + cell;
            if (r == 1)
                line += " bold fill=20C5FB";
            else if (classRow)
                line += c == 0 || c == 3 ? " bold fill=FEB0A8" : " fill=FEB0A8";
            want.push_back(line);
        }
    }
    std::vector<std::string> report;
    for (const auto& l : lines)
        if (l.rfind("BOM Report!", 0) == 0)
            report.push_back(l);
    EXPECT_EQ(report, want);

    for (const char* line :
         {R"(Change Report!G4 "Yes")", R"(Change Report!H4 "Yes")", R"(Change Report!B4 "104")",
          R"(Change Report!C12 "1206")", R"(Change Report!A2 "1")", R"(List Report!C5 "0603")"})
        EXPECT_TRUE(contains(lines, line)) << line;
    for (const char* absent : {"Change Report!G2 ", "Change Report!H10 ", "Change Report!G11 "})
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(absent, 0) == 0;
        })) << absent;
}

// sheet_layout.py's lines of the sheets of xlsx.
std::vector<std::string> layoutLines(const std::filesystem::path& xlsx,
                                     const std::vector<std::string>& sheets) {
    std::vector<std::string> args = {std::string(TALLOWIN_TESTS_DIR) + "/format/sheet_layout.py",
                                     xlsx.string()};
    args.insert(args.end(), sheets.begin(), sheets.end());
    const auto r = test::runProcess("/usr/bin/python3", args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A comment longer than a list's column may grow wraps in the capped column; every text of every
// sheet stands at the top of its row, in the file and read back.
TEST(CreateBomCli, ListSheetsFitTheirTextsUpToTheCapAndPrintTopAligned) {
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    test::ScratchDir dir;
    const std::string comment = "RES 10K 1% 0.1W THICK FILM AEC-Q200 AUTOMOTIVE GRADE";
    const auto netlist =
        dir.write("long_comment.net", "[\r\nR1\r\n0603\r\n" + comment +
                                          "\r\n\r\n\r\n\r\n]\r\n"
                                          "[\r\nU1\r\nBGA671_1MM_SOCKET\r\nXC6SLX45\r\n\r\n\r\n\r\n]\r\n");
    const auto out = dir.file("out.xlsx");
    const auto cli =
        test::runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Protel99se", "--netlist",
                                        netlist.string(), "--prefix-mode", "0", "-o", out.string()});
    ASSERT_EQ(cli.exitCode, 0) << cli.out;
    const auto lines = layoutLines(out, {"BOM Report", "List Report", "Change Report"});
    for (const char* line :
         {"BOM Report not at the top: none", "List Report not at the top: none",
          "Change Report not at the top: none", "List Report table A1:E3 without borders: none",
          "Change Report table A1:H3 without borders: none"})
        EXPECT_TRUE(contains(lines, line)) << line << "\n" << testing::PrintToString(lines);
    // The comment's column stops at the cap: 40 as Excel shows it, the file's width counting the
    // cell's padding.
    for (const char* sheet : {"List Report widths: ", "Change Report widths: "}) {
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.rfind(sheet, 0) == 0; });
        ASSERT_NE(it, lines.end()) << sheet;
        EXPECT_NE(it->find(" B=40.7109 "), std::string::npos) << *it;
    }

    const auto book = sheet::openXlsx(out);
    const sheet::Worksheet& list = book->sheet("List Report");
    EXPECT_EQ(list.value(2, 2), Value(comment));
    EXPECT_TRUE(list.format(2, 2).wrap);
    for (const char* name : {"BOM Report", "List Report", "Change Report"})
        EXPECT_EQ(book->sheet(name).format(2, 1).vertical, sheet::VAlign::Top) << name;
}

} // namespace
} // namespace tw
