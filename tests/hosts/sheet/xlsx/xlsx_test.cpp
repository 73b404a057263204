#include "common/a1.h"
#include "common/errors.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "hosts/sheet/xlsx/xlsx_books.h"
#include "hosts/sheet/xlsx/xlsx_reader.h"
#include "hosts/sheet/xlsx/xml_parts.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

namespace tw::sheet {
namespace {

using test::errorOf;
using test::expectSameBooks;
using test::kMain;
using test::Parts;
using test::sheetWith;
using test::writeZip;

const std::string kPython = "/usr/bin/python3";
// Beside this file; CMake compiles sources by their absolute paths.
const std::string kScript = (std::filesystem::path(__FILE__).parent_path() / "xlsx_openpyxl.py").string();
constexpr int kNoOpenpyxl = 3;

constexpr std::uint32_t kTitleFill = rgb(255, 100, 100);
constexpr std::uint32_t kRed = rgb(255, 0, 0);
constexpr std::uint32_t kBlue = rgb(0, 0, 255);

// A workbook that uses every feature the files keep.
std::unique_ptr<Workbook> sampleBook() {
    auto book = std::make_unique<Workbook>("sample.xlsx");
    book->renameSheet(1, "BOM Report");
    book->renameSheet(2, "List Report");
    book->renameSheet(3, "电阻表");
    book->activate(2);
    Worksheet& ws = book->sheet(2);
    ws.range("A1:E1").setList({"No.", "Comment", "Footprint", "Qty", "Designator"});
    ws.range("A1:E1").setBold(true);
    ws.range("A1:E1").setFill(kTitleFill);
    ws.range("A1:E1").setFontSize(12);
    ws.range("A1:E3").setBorders();
    ws.range("A2:A3").setNumberFormat("@");
    ws.range("B2:B3").setNumberFormat("0.00");
    ws.range("A2:E2").setList({"0603", 12.5, true, Value(), "电阻 R1, R2"});
    ws.range("A3:E3").setList({1, -0.5, false, 123456789012345.0, " spaced "});
    ws.storeValue(2, 4, Value("1E3")); // a text that reads as a number stays a text
    ws.range("E2").setWrap(true);
    ws.range("F5").setFill(kBlue);
    ws.range("A8:C8").merge();
    ws.range("A8").setValue("merged heading");
    ws.range("A8").setFontColor(kRed);
    ws.setColumnWidth(2, 20);
    ws.setColumnWidth(5, 30.57);
    ws.range("A1:E3").autoFilter();
    ws.range("G1").entireColumn().setFontSize(9);
    ws.range("A12").entireRow().setBold(true);
    ws.range("B10:D10").borderAround();
    ws.storeValue(2, 8, Value("_x0041_"));
    Worksheet& cjk = book->sheet(3);
    cjk.all().setFontSize(9);
    cjk.range("A1").setValue("value");
    return book;
}

std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.insert(l);
    return out;
}

bool havePython() {
    return std::filesystem::exists(kPython) && std::filesystem::exists(kScript);
}

TEST(XlsxConformance, OpenpyxlSeesWhatWasSaved) {
    if (!havePython())
        GTEST_SKIP() << "no " << kPython << ": the openpyxl check needs Debian's python3-openpyxl";
    test::ScratchDir dir;
    const auto file = dir.file("sample.xlsx");
    saveXlsx(*sampleBook(), file);
    const auto r = test::runProcess(kPython, {kScript, "dump", file.string()});
    if (r.exitCode == kNoOpenpyxl)
        GTEST_SKIP() << "openpyxl is missing: apt-get install python3-openpyxl";
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string borders = "left=thin right=thin top=thin bottom=thin";
    const std::set<std::string> expected{
        "sheets BOM Report|List Report|电阻表",
        "active List Report",
        "sheet List Report",
        "merge A8:C8",
        "filter A1:E3",
        "width B:B 20",
        "width E:E 30.57",
        "colstyle G:G size=9",
        "rowstyle 12 bold",
        "cell A1 str 'No.' bold size=12 fill=FF6464 " + borders,
        "cell E1 str 'Designator' bold size=12 fill=FF6464 " + borders,
        "cell A2 str '0603' fmt=@ " + borders,
        "cell A3 str '1' fmt=@ " + borders,
        "cell B2 float 12.5 fmt=0.00 " + borders,
        "cell B3 float -0.5 fmt=0.00 " + borders,
        "cell C2 bool True " + borders,
        "cell C3 bool False " + borders,
        "cell D2 str '1E3' " + borders,
        "cell D3 int 123456789012345 " + borders,
        "cell E2 str '电阻 R1, R2' wrap " + borders,
        "cell E3 str ' spaced ' " + borders,
        "cell F5 NoneType fill=0000FF",
        "cell A8 str 'merged heading' font=FF0000",
        "cell B10 NoneType left=medium top=medium bottom=medium",
        "cell C10 NoneType top=medium bottom=medium",
        "cell D10 NoneType right=medium top=medium bottom=medium",
        "sheet 电阻表",
        "colstyle A:XFD size=9",
        "cell A1 str 'value' size=9",
    };
    const auto seen = lines(r.out);
    for (const auto& e : expected)
        EXPECT_TRUE(seen.count(e)) << "openpyxl does not see: " << e << "\n--- it sees:\n" << r.out;
    // No stray cells: every stored cell is one the workbook has.
    for (const auto& l : seen) {
        if (l.rfind("cell ", 0) != 0)
            continue;
        const std::string where = l.substr(0, l.find(' ', 5));
        const bool known = std::any_of(expected.begin(), expected.end(),
                                       [&](const std::string& e) { return e.rfind(where + " ", 0) == 0; });
        EXPECT_TRUE(known || where == "cell H2" || where == "cell B1" || where == "cell C1" ||
                    where == "cell D1")
            << "unexpected: " << l;
    }
}

// Every cell, merge, width and filter of a against b, and the formats of a few cells that hold
// nothing but take their row's, column's or sheet's format.
void expectSameBook(const Workbook& a, const Workbook& b) {
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    EXPECT_EQ(a.activeIndex(), b.activeIndex());
    for (std::size_t i = 1; i <= a.sheetCount(); ++i) {
        const Worksheet& x = a.sheet(i);
        const Worksheet& y = b.sheet(i);
        SCOPED_TRACE(x.name());
        EXPECT_EQ(x.name(), y.name());
        const std::size_t rows = std::max(x.storedRows(), y.storedRows()) + 2;
        for (std::size_t r = 1; r <= rows; ++r) {
            const std::size_t cols = std::max(x.storedCols(r), y.storedCols(r)) + 2;
            for (std::size_t c = 1; c <= cols; ++c) {
                EXPECT_EQ(x.value(r, c), y.value(r, c)) << cellAddress({r, c}) << " " << x.displayText(r, c);
                EXPECT_TRUE(x.format(r, c) == y.format(r, c)) << cellAddress({r, c});
            }
        }
        for (const CellRef probe :
             {CellRef{500, 7}, CellRef{12, 300}, CellRef{999, 99}, CellRef{kMaxRows, kMaxCols}})
            EXPECT_TRUE(x.format(probe.row, probe.col) == y.format(probe.row, probe.col))
                << cellAddress(probe);
        EXPECT_EQ(x.merges(), y.merges());
        EXPECT_EQ(x.autoFilter(), y.autoFilter());
        ASSERT_EQ(x.columnWidths().size(), y.columnWidths().size());
        for (const auto& [col, w] : x.columnWidths())
            EXPECT_NEAR(y.columnWidth(col), w, 0.005) << columnLetters(col);
    }
}

TEST(XlsxRoundTrip, OpenKeepsWhatSaveWrote) {
    test::ScratchDir dir;
    const auto file = dir.file("sample.xlsx");
    const auto saved = sampleBook();
    saveXlsx(*saved, file);
    EXPECT_EQ(test::malformedXmlParts(file), std::vector<std::string>{});
    const auto opened = openXlsx(file);
    expectSameBook(*saved, *opened);
    EXPECT_EQ(opened->path(), file);
    EXPECT_EQ(opened->name(), "sample.xlsx");
    EXPECT_FALSE(opened->unsaved());
    // The facts the commands rely on, spelled out.
    const Worksheet& ws = opened->sheet("List Report");
    EXPECT_EQ(ws.value(2, 1), Value("0603"));
    EXPECT_EQ(ws.value(2, 4), Value("1E3"));
    EXPECT_EQ(ws.value(3, 4), Value(123456789012345.0));
    EXPECT_EQ(ws.value(2, 8), Value("_x0041_"));
    EXPECT_EQ(ws.format(1, 1).fill, kTitleFill);
    EXPECT_EQ(opened->sheet(3).format(70000, 300).fontSize, 9);

    // Saved again, the file reads the same: nothing drifts from one save to the next.
    const auto again = dir.file("again.xlsx");
    saveXlsx(*opened, again);
    EXPECT_EQ(test::malformedXmlParts(again), std::vector<std::string>{});
    expectSameBook(*saved, *openXlsx(again));
}

TEST(XlsxRoundTrip, CharactersXmlCannotHoldAreEscapedAndReadBack) {
    // Row by row: the text, and how openpyxl shows it (Python's repr). openpyxl 3.0 leaves the
    // escapes as they stand; what it must do is read every text, up to the last.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("a\0b", 3), R"('a_x0000_b')"},
        {"not\xEF\xBF\xBE"
         "a\xEF\xBF\xBF"
         "char",
         R"('not_xFFFE_a_xFFFF_char')"},
        {"x\x01\x08\x0B\x0C\x1Fy", R"('x_x0001__x0008__x000B__x000C__x001F_y')"},
        {"line\r\nnext\rend", R"('line_x000D_\nnext_x000D_end')"},
        {"tab\there\nnewline", R"('tab\there\nnewline')"},
        {"_x0041_ stays text", R"('_x0041_ stays text')"},
        {"\xEF\xBF\xBD and 电阻 Ω", R"('� and 电阻 Ω')"},
    };
    // Texts are written inline in the sheet unless one holds a literal escape, which openpyxl
    // reads back only from the shared string table: both ways are checked.
    for (const bool withLiteralEscape : {false, true}) {
        SCOPED_TRACE(withLiteralEscape ? "shared strings" : "inline strings");
        auto texts = cases;
        if (!withLiteralEscape)
            std::erase_if(texts, [](const auto& c) { return c.first.starts_with("_x0041_"); });
        test::ScratchDir dir;
        const auto file = dir.file("hostile.xlsx");
        Workbook book("hostile.xlsx", 1);
        for (std::size_t r = 1; r <= texts.size(); ++r)
            book.sheet(1).storeValue(r, 1, Value(texts[r - 1].first));
        saveXlsx(book, file);
        EXPECT_EQ(test::malformedXmlParts(file), std::vector<std::string>{});
        EXPECT_EQ(test::xmlPart(file, "xl/sharedStrings.xml").empty(), !withLiteralEscape);
        const auto opened = openXlsx(file);
        for (std::size_t r = 1; r <= texts.size(); ++r)
            EXPECT_EQ(opened->sheet(1).value(r, 1), Value(texts[r - 1].first)) << texts[r - 1].second;

        if (!havePython())
            continue;
        const auto dump = test::runProcess(kPython, {kScript, "dump", file.string()});
        if (dump.exitCode == kNoOpenpyxl)
            continue;
        ASSERT_EQ(dump.exitCode, 0) << dump.out;
        const auto seen = lines(dump.out);
        for (std::size_t r = 1; r <= texts.size(); ++r) {
            const std::string want = "cell A" + std::to_string(r) + " str " + texts[r - 1].second;
            EXPECT_TRUE(seen.count(want)) << want << "\n--- openpyxl sees:\n" << dump.out;
        }
    }
}

// The dimension is the block of cells written: a format given to whole columns (as the BOM
// sheets give "text" to every column) is no cell, and would make it run to the last column.
TEST(XlsxSave, DimensionIsTheUsedRange) {
    test::ScratchDir dir;
    const auto file = dir.file("dim.xlsx");
    Workbook book("dim.xlsx", 1);
    Worksheet& ws = book.sheet(1);
    ws.all().setNumberFormat("@");
    ws.range("G1").entireColumn().setFontSize(9);
    ws.range("B2:D2").setList({"a", "b", "c"});
    ws.range("A5:B5").merge();
    ws.setValue(6, 3, Value("last"));
    saveXlsx(book, file);
    EXPECT_NE(test::xmlPart(file, "xl/worksheets/sheet1.xml").find("<dimension ref=\"A2:D6\"/>"),
              std::string::npos)
        << test::xmlPart(file, "xl/worksheets/sheet1.xml").substr(0, 400);
}

// The parts of a workbook as Excel and LibreOffice write them: an absolute target, prefixed
// elements, a default font that is not Calibri 11, theme colours, inline and rich text, cells
// without addresses, formula results (and one with none yet), error values and escaped characters.
Parts foreignParts() {
    return {
        {"[Content_Types].xml",
         R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><x:workbook " +
             std::string(
                 R"(xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                 R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                 R"(<x:bookViews><x:workbookView activeTab="1"/></x:bookViews><x:sheets>)"
                 R"(<x:sheet name="Parts" sheetId="1" r:id="rId1"/><x:sheet name="Chart" sheetId="2" r:id="rId4"/></x:sheets></x:workbook>)")},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
         R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
         R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.com" TargetMode="External"/>)"
         R"(</Relationships>)"},
        {"xl/styles.xml",
         "<?xml version=\"1.0\"?><styleSheet " + kMain +
             R"(><numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)"
             R"(<fonts count="3"><font><sz val="10"/><name val="Arial"/></font><font><b/><sz val="14"/><color theme="1"/></font>)"
             R"(<font><b val="0"/><color rgb="FF0000FF"/><sz val="10"/></font></fonts>)"
             R"(<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
             R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF6464"/><bgColor indexed="64"/></patternFill></fill></fills>)"
             R"(<borders count="2"><border/><border><left style="thin"/><right style="thick"/><top style="dashed"/><bottom style="mediumDashed"/></border></borders>)"
             R"(<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
             R"(<xf numFmtId="49" fontId="1" fillId="2" borderId="1" applyFont="1"/>)"
             R"(<xf numFmtId="164" fontId="2" fillId="0" borderId="0"><alignment wrapText="1"/></xf>)"
             R"(<xf numFmtId="14" fontId="0" fillId="0" borderId="0"/><xf numFmtId="7" fontId="0" fillId="0" borderId="0"/></cellXfs></styleSheet>)"},
        {"xl/sharedStrings.xml",
         "<?xml version=\"1.0\"?><sst " + kMain +
             R"( count="3" uniqueCount="3"><si><t>0603</t></si>)"
             R"(<si><r><rPr><b/></rPr><t>Rich </t></r><r><t xml:space="preserve">text </t></r><rPh><t>ふりがな</t></rPh></si>)"
             R"(<si><t>line_x000D_end</t></si></sst>)"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\"?><worksheet " + kMain +
             R"(><cols><col min="1" max="1" width="20.7109375" customWidth="1"/>)"
             R"(<col min="3" max="4" width="12.7109375" style="2" customWidth="1"/></cols><sheetData>)"
             R"(<row r="1"><c r="A1" t="s" s="1"><v>0</v></c><c t="s"><v>1</v></c><c t="inlineStr"><is><t>inline</t></is></c>)"
             R"(<c t="b"><v>1</v></c><c t="e"><f>1/0</f><v>#DIV/0!</v></c></row>)"
             R"(<row><c s="2"><v>2.5</v></c><c r="B2" t="str"><f>A1&amp;"x"</f><v>0603x</v></c><c r="C2" t="s"><v>2</v></c>)"
             R"(<c r="D2" s="3"><v>45000</v></c><c r="E2" s="4"><v>-1E-3</v></c><c r="F2"><f>1+1</f><v></v></c></row>)"
             R"(<row r="5" s="2" customFormat="1"><c r="B5"><v>7</v></c></row></sheetData>)"
             R"(<mergeCells count="1"><mergeCell ref="A7:C8"/></mergeCells><autoFilter ref="A1:E2"/></worksheet>)"},
    };
}

TEST(XlsxOpen, ReadsPartsAsExcelAndLibreOfficeWriteThem) {
    test::ScratchDir dir;
    const auto file = dir.file("foreign.xlsx");
    writeZip(file, foreignParts());
    const auto book = openXlsx(file);
    ASSERT_EQ(book->sheetCount(), 2u);
    EXPECT_EQ(book->sheet(1).name(), "Parts");
    EXPECT_EQ(book->sheet(2).name(), "Chart");
    EXPECT_EQ(book->activeIndex(), 2u);
    const Worksheet& ws = book->sheet(1);
    struct Cell {
        const char* at;
        Value value;
    };
    const std::vector<Cell> cells{
        {"A1", "0603"}, {"B1", "Rich text "}, {"C1", "inline"},    {"D1", true},    {"E1", "#DIV/0!"},
        {"A2", 2.5},    {"B2", "0603x"},      {"C2", "line\rend"}, {"D2", 45000.0}, {"E2", -0.001},
        {"B5", 7.0},    {"A3", Value()},      {"F2", Value()}, // a formula openpyxl wrote, never computed
    };
    for (const auto& c : cells) {
        const auto at = *parseCell(c.at);
        EXPECT_EQ(ws.value(at.row, at.col), c.value) << c.at;
    }
    const CellFormat& title = ws.format(1, 1);
    EXPECT_EQ(title.numberFormat, "@");
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.fontSize, 14);
    EXPECT_EQ(title.fontColor, 0u) << "a theme colour reads as automatic";
    EXPECT_EQ(title.fill, kTitleFill);
    EXPECT_EQ(title.left, Line::Thin);
    EXPECT_EQ(title.right, Line::Medium);
    EXPECT_EQ(title.top, Line::Thin);
    EXPECT_EQ(title.bottom, Line::Medium);
    const CellFormat& wrapped = ws.format(2, 1);
    EXPECT_EQ(wrapped.numberFormat, "0.000");
    EXPECT_TRUE(wrapped.wrap);
    EXPECT_FALSE(wrapped.bold);
    EXPECT_EQ(wrapped.fontColor, kBlue);
    EXPECT_EQ(ws.format(2, 4).numberFormat, "mm-dd-yy");
    EXPECT_EQ(ws.format(2, 5).numberFormat, "General") << "a locale's currency format is unknown";
    EXPECT_EQ(ws.format(1, 2).fontSize, 10) << "format 0 is the file's default font";
    EXPECT_EQ(ws.format(900, 20).fontSize, 10);
    EXPECT_EQ(ws.format(900, 3).numberFormat, "0.000") << "column style";
    EXPECT_EQ(ws.format(5, 9).numberFormat, "0.000") << "row style";
    EXPECT_EQ(ws.format(5, 2).numberFormat, "General") << "a cell's own style beats its row's";
    EXPECT_NEAR(ws.columnWidth(1), 20, 0.005);
    EXPECT_NEAR(ws.columnWidth(4), 12, 0.005);
    EXPECT_EQ(ws.columnWidth(2), kDefaultColumnWidth);
    EXPECT_EQ(ws.merges(), (std::vector<RangeRef>{*parseRange("A7:C8")}));
    EXPECT_EQ(ws.autoFilter(), parseRange("A1:E2"));
}

TEST(XlsxOpen, ReadsWhatOpenpyxlWrites) {
    if (!havePython())
        GTEST_SKIP() << "no " << kPython << ": the openpyxl check needs Debian's python3-openpyxl";
    test::ScratchDir dir;
    const auto file = dir.file("openpyxl.xlsx");
    const auto r = test::runProcess(kPython, {kScript, "make", file.string()});
    if (r.exitCode == kNoOpenpyxl)
        GTEST_SKIP() << "openpyxl is missing: apt-get install python3-openpyxl";
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto book = openXlsx(file);
    ASSERT_EQ(book->sheetCount(), 2u);
    EXPECT_EQ(book->sheet(2).name(), "电阻");
    EXPECT_EQ(book->activeIndex(), 2u);
    EXPECT_EQ(book->sheet(2).value(1, 1), Value("中文"));
    const Worksheet& ws = book->sheet(1);
    EXPECT_EQ(ws.value(1, 1), Value("Designator"));
    EXPECT_EQ(ws.value(1, 2), Value("0603"));
    EXPECT_EQ(ws.value(1, 3), Value(2.5));
    EXPECT_EQ(ws.value(1, 4), Value(true));
    EXPECT_EQ(ws.value(2, 2), Value(7));
    EXPECT_EQ(ws.value(4, 1), Value("merged"));
    const CellFormat& a1 = ws.format(1, 1);
    EXPECT_TRUE(a1.bold);
    EXPECT_EQ(a1.fontSize, 14);
    EXPECT_EQ(a1.fontColor, kBlue);
    EXPECT_EQ(a1.fill, kTitleFill);
    EXPECT_EQ(ws.format(1, 2).numberFormat, "@");
    EXPECT_EQ(ws.format(1, 3).numberFormat, "0.00");
    EXPECT_TRUE(ws.format(2, 1).wrap);
    EXPECT_EQ(ws.format(2, 1).left, Line::Thin);
    EXPECT_EQ(ws.format(2, 1).top, Line::Medium);
    EXPECT_EQ(ws.merges(), (std::vector<RangeRef>{*parseRange("A4:C5")}));
    EXPECT_EQ(ws.autoFilter(), parseRange("A1:D2"));
    EXPECT_NEAR(ws.columnWidth(1), 19.29, 0.005) << "openpyxl stores the width as given; Excel shows 19.29";
}

// A part of the foreign workbook replaced (or removed, when bytes is empty).
Parts with(std::string part, std::string bytes) {
    Parts parts = foreignParts();
    std::erase_if(parts, [&](const auto& p) { return p.first == part; });
    if (!bytes.empty())
        parts.emplace_back(std::move(part), std::move(bytes));
    return parts;
}

TEST(XlsxOpen, DamagedOrHostileFilesGiveAnErrorNamingFileAndPart) {
    const std::string sheet1 = "xl/worksheets/sheet1.xml";
    std::string truncatedSheet = foreignParts()[6].second;
    truncatedSheet.resize(truncatedSheet.size() / 2);
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY " + std::string(1, char('a' + i)) + " \"" + std::string(10, '&') + "\">";
    bomb += "]><sst " + kMain + "><si><t>&j;</t></si></sst>";
    std::string bomb16 = "\xff\xfe"; // the same in UTF-16, which a byte search would miss
    for (const char ch : bomb.substr(bomb.find("<!DOCTYPE")))
        bomb16 += std::string{ch, '\0'};
    std::string overlapping = "<worksheet " + kMain + "><cols>";
    for (int i = 0; i < 2; ++i)
        overlapping += "<col min=\"1\" max=\"16384\" width=\"9\"/>";
    overlapping += "</cols><sheetData/></worksheet>";

    struct Case {
        const char* what;
        std::optional<Parts> parts; // nothing: the bytes are written as they are
        std::string bytes;
        std::string phrase;
    };
    const std::vector<Case> cases{
        {"not a zip", std::nullopt, "PK? no, a netlist\r\n", "not a zip archive"},
        {"empty file", std::nullopt, "", "the file is empty"},
        {"zip without workbook", with("xl/workbook.xml", ""), {}, "it has no xl/workbook.xml"},
        {"missing sheet part", with(sheet1, ""), {}, sheet1 + ": is missing"},
        {"truncated sheet XML", with(sheet1, truncatedSheet), {}, sheet1 + ": malformed XML"},
        {"entity bomb", with("xl/sharedStrings.xml", bomb), {}, "xl/sharedStrings.xml: has a DOCTYPE"},
        {"entity bomb in UTF-16",
         with("xl/sharedStrings.xml", bomb16),
         {},
         "xl/sharedStrings.xml: has a DOCTYPE"},
        {"cell outside the sheet",
         with(sheet1, sheetWith(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")),
         {},
         "\"XFE1\" is not a cell of the sheet"},
        {"row outside the sheet",
         with(sheet1, sheetWith(R"(<row r="1048577"><c><v>1</v></c></row>)")),
         {},
         "row 1048577 lies outside the sheet"},
        {"too many cells in a row",
         with(sheet1, sheetWith(R"(<row r="1"><c r="XFD1"/><c/></row>)")),
         {},
         "more cells than the sheet has columns"},
        {"shared string that is not there",
         with(sheet1, sheetWith(R"(<row><c t="s"><v>3</v></c></row>)")),
         {},
         "cell A1 refers to shared string \"3\", the file has 3"},
        {"style that is not there",
         with(sheet1, sheetWith(R"(<row><c s="5"><v>1</v></c></row>)")),
         {},
         "cell A1 uses cell format 5, the file has 5"},
        {"number that is not one",
         with(sheet1, sheetWith(R"(<row><c><v>1,5</v></c></row>)")),
         {},
         "cell A1: \"1,5\" is not a number"},
        {"merge outside the sheet",
         with(sheet1, sheetWith("", R"(<mergeCells><mergeCell ref="A1:XFE2"/></mergeCells>)")),
         {},
         "merge \"A1:XFE2\" is not a range"},
        {"overlapping column entries", with(sheet1, overlapping), {}, "its column entries overlap"},
        {"duplicate sheet names",
         with(
             "xl/workbook.xml",
             "<workbook " + kMain +
                 R"(><sheets><sheet name="A" r:id="rId1"/><sheet name="a" r:id="rId1"/></sheets></workbook>)"),
         {},
         "xl/workbook.xml: the workbook already has a sheet \"a\""},
        // Saved again, such a name would make a part no reader takes.
        {"a sheet name with a control character",
         with("xl/workbook.xml",
              "<workbook " + kMain + R"(><sheets><sheet name="A&#x1;" r:id="rId1"/></sheets></workbook>)"),
         {},
         "xl/workbook.xml: Excel does not take"},
        {"a sheet name with U+FFFF",
         with("xl/workbook.xml",
              "<workbook " + kMain +
                  "><sheets><sheet name=\"A\xEF\xBF\xBF\" r:id=\"rId1\"/></sheets></workbook>"),
         {},
         "xl/workbook.xml: Excel does not take"},
        {"a number format with a control character",
         with(
             "xl/styles.xml",
             "<styleSheet " + kMain +
                 R"(><numFmts><numFmt numFmtId="164" formatCode="0&#x1;"/></numFmts><cellXfs><xf/></cellXfs></styleSheet>)"),
         {},
         "xl/styles.xml: number format 164 holds a character XML cannot carry"},
        {"style pointing past the fonts",
         with("xl/styles.xml",
              "<styleSheet " + kMain +
                  R"(><fonts><font/></fonts><cellXfs><xf fontId="4"/></cellXfs></styleSheet>)"),
         {},
         "xl/styles.xml: cell format 0 refers to font 4, the file has 1"},
    };
    test::ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.file("damaged.xlsx");
        if (c.parts)
            writeZip(file, *c.parts);
        else
            dir.write("damaged.xlsx", c.bytes);
        const std::string msg = errorOf([&] { openXlsx(file); });
        EXPECT_EQ(msg.rfind(file.string() + ": ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
    }
}

// Rows enough to be cut into several chunks, some without a number or cell addresses, so the
// numbering runs on across a cut; each row holds what is given.
std::string manyRows(const std::string& inEachRow, std::size_t rows = 6000) {
    std::string data;
    for (std::size_t r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        data += r % 7 == 0 ? "<row>" : "<row r=\"" + n + "\">";
        data += r % 5 == 0 ? "<c t=\"inlineStr\">" : "<c r=\"A" + n + "\" t=\"inlineStr\">";
        data += "<is><t>part " + n + " of a long row text</t></is></c><c s=\"2\"><v>" + n + ".5</v></c>" +
                inEachRow + "</row>";
    }
    return data;
}

// Worksheets and shared strings are read in chunks of rows or strings; every shape of part reads
// as it reads whole, and one that is wrong gives the message it gives whole.
TEST(XlsxOpen, WorksheetsReadInPiecesAsTheyReadWhole) {
    const std::string sheet1 = "xl/worksheets/sheet1.xml";
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string sheet = foreignParts()[6].second;
    const std::string prefixed =
        R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:cols><x:col min="2" max="2" width="30" style="2"/></x:cols>)"
        R"(<x:sheetData><x:row r="1"><x:c t="inlineStr"><x:is><x:r><x:t xml:space="preserve">rich </x:t></x:r><x:r><x:t>run</x:t></x:r></x:is></x:c></x:row>)"
        R"(<x:row><x:c r="C2" s="1"><x:v>4</x:v></x:c></x:row></x:sheetData ><x:mergeCells><x:mergeCell ref="A5:B6"/></x:mergeCells>)"
        R"(<x:autoFilter ref="A1:C2"/><x:pageSetup paperSize="8"/></x:worksheet>)";
    const std::string big = manyRows("");
    const std::string few = manyRows("", 20);
    std::string giantRow =
        "<row r=\"3\"><c t=\"inlineStr\"><is><t>" + std::string(300'000, 'x') + "</t></is></c></row>";
    std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
        sheetWith(R"(<row><c t="inlineStr"><is><t>caf)" + std::string(1, '\xE9') + "</t></is></c></row>");
    std::string utf16 = "\xff\xfe";
    for (const char ch : sheetWith(R"(<row><c t="inlineStr"><is><t>wide</t></is></c></row>)"))
        utf16 += std::string{ch, '\0'};
    std::string truncated = decl + sheetWith(big);
    truncated.resize(truncated.size() - 5000);

    std::string strings;
    for (int i = 0; i < 20000; ++i)
        strings += i % 3 ? "<si><t>string " + std::to_string(i) + "</t></si>"
                         : "<si><r><t>rich </t></r><r><t xml:space=\"preserve\">" + std::to_string(i) +
                               " </t></r></si>";
    const std::string sst = "xl/sharedStrings.xml";
    auto sstWith = [&](const std::string& items) { return decl + "<sst " + kMain + ">" + items + "</sst>"; };

    struct Case {
        const char* what;
        std::string part;
        bool inPieces;         // read, or refused, without the whole part
        std::string name = {}; // the part replaced; "" for the sheet
    };
    const std::vector<Case> cases{
        {"as Excel writes it", sheet, true},
        {"prefixed, rich text, an end tag with a space", decl + prefixed, true},
        {"comments, an instruction and a byte order mark",
         "\xEF\xBB\xBF" + decl + "<!-- a comment --><?pi x?>" +
             sheetWith("<!-- <row r=\"9\"> --><row r=\"2\"><c><v>1</v></c></row>"),
         true},
        {"entities, character references, text kept as spaced",
         sheetWith(
             R"(<row><c t="inlineStr"><is><t xml:space="preserve"> &lt;R1&gt; &amp; &#x41;&#66; </t></is></c>)"
             R"(<c t="str"><f>"a"&amp;"b"</f><v>ab</v></c></row>)"),
         true},
        {"a self-closing cell table",
         "<worksheet " + kMain +
             R"(><sheetData/><mergeCells><mergeCell ref="A1:B2"/></mergeCells></worksheet>)",
         true},
        {"many rows in chunks", decl + sheetWith(big, R"(<mergeCells><mergeCell ref="C1:D1"/></mergeCells>)"),
         true},
        {"a row larger than a chunk", sheetWith(few + giantRow + few), true},
        {"prefixed rows in chunks",
         [&] {
             std::string p = big;
             for (const std::string tag : {"row", "c", "is", "t", "v"}) {
                 for (std::size_t at = 0; (at = p.find("<" + tag, at)) != std::string::npos; at += 3)
                     if (p[at + 1 + tag.size()] == '>' || p[at + 1 + tag.size()] == ' ')
                         p.insert(at + 1, "s:");
                 for (std::size_t at = 0; (at = p.find("</" + tag + ">", at)) != std::string::npos; at += 3)
                     p.insert(at + 2, "s:");
             }
             return "<s:worksheet "
                    "xmlns:s=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><s:sheetData>" +
                    p + "</s:sheetData></s:worksheet>";
         }(),
         true},
        {"row starts and the end tag inside CDATA in every row",
         sheetWith(manyRows(R"(<c t="inlineStr"><is><t><![CDATA[<row r="1"></sheetData>]]></t></is></c>)")),
         false},
        {"columns after the cells",
         "<worksheet " + kMain + "><sheetData>" + few +
             R"(</sheetData><cols><col min="1" max="3" style="2"/></cols></worksheet>)",
         false},
        {"merges before the cells",
         "<worksheet " + kMain + R"(><mergeCells><mergeCell ref="A1:B2"/></mergeCells>)" + "<sheetData>" +
             few + "</sheetData></worksheet>",
         true},
        {"a cell table in another element",
         "<worksheet " + kMain + "><extLst><sheetData>" + few + "</sheetData></extLst></worksheet>", false},
        {"no cell table", "<worksheet " + kMain + "><cols/></worksheet>", false},
        {"two cell tables",
         "<worksheet " + kMain + "><sheetData>" + few +
             "</sheetData><sheetData><row><c><v>9</v></c></row></sheetData></worksheet>",
         true},
        {"a decoy name before the cell table",
         "<worksheet " + kMain +
             "><sheetDataX/><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>",
         true},
        {"text between rows", sheetWith("text<row><c><v>1</v></c></row> more "), true},
        {"Latin-1", latin1, false},
        {"UTF-16", utf16, false},
        // Wrong, as they are wrong whole.
        {"truncated in the rows", truncated, false},
        {"a bad cell early, bad XML at the end",
         sheetWith(R"(<row><c r="XFE1"/></row>)" + big).substr(0, sheetWith(big).size()), true},
        {"a bad cell early, a bad tag late", sheetWith(R"(<row><c r="XFE1"/></row>)" + big + "</row>"), true},
        {"a stray end tag in the rows", sheetWith(few + "</c>" + few), false},
        {"a NUL in the rows", sheetWith(few + std::string(1, '\0') + few), false},
        {"a declaration in the rows", sheetWith(few + decl), true},
        {"a DOCTYPE after the rows", sheetWith(big, "<!DOCTYPE x>"), false},
        {"a bad cell with sound XML", sheetWith(few + R"(<row><c t="s"><v>7</v></c></row>)"), true},
        {"a bad merge after the rows", sheetWith(big, R"(<mergeCells><mergeCell ref="A0"/></mergeCells>)"),
         true},
        {"not a worksheet", "<chartsheet " + kMain + "><sheetData/></chartsheet>", true},
        {"shared strings in chunks", sstWith(strings), true, sst},
        {"prefixed shared strings",
         "<x:sst "
         "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:si><x:t>a</x:t></x:si>"
         "<x:si><x:t>b</x:t></x:si><x:si><x:r><x:t>c</x:t></x:r></x:si></x:sst>",
         true, sst},
        {"shared strings under another root", "<strings>" + strings + "</strings>", false, sst},
        {"shared strings truncated", sstWith(strings).substr(0, 300'000), false, sst},
        {"a shared string that is not UTF-8, then bad XML",
         sstWith("<si><t>\xff</t></si>" + strings + "</si>"), true, sst},
        {"a shared string that is not UTF-8", sstWith(strings + "<si><t>\xff</t></si>"), true, sst},
    };
    // The message of the Error thrown; "" for none.
    auto messageOf = [](auto&& f) {
        try {
            f();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    test::ScratchDir dir;
    dir.leavesDamagedWorkbooks();
    const auto file = dir.file("pieces.xlsx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeZip(file, with(c.name.empty() ? sheet1 : c.name, c.part));
        std::unique_ptr<Workbook> whole, pieces;
        const std::string wholeError =
            messageOf([&] { whole = xlsx_read::openXlsx(file, xlsx_read::SheetParts::Whole); });
        const std::string piecesError = messageOf([&] { pieces = openXlsx(file); });
        EXPECT_EQ(piecesError, wholeError);
        if (whole && pieces)
            expectSameBooks(*pieces, *whole);
        const std::string onlyError =
            messageOf([&] { xlsx_read::openXlsx(file, xlsx_read::SheetParts::OnlyInPieces); });
        if (c.inPieces)
            EXPECT_EQ(onlyError, wholeError);
        else
            EXPECT_NE(onlyError.find(": cannot be read in pieces"), std::string::npos) << onlyError;
    }
}

// What the writers of xlsx make reads in pieces alone, as it reads whole: our files, openpyxl's
// and LibreOffice's (shared strings, its prefixes and extensions); a writer absent is passed over.
TEST(XlsxOpen, OtherWritersFilesReadInPiecesAsWhole) {
    test::ScratchDir dir;
    const auto ours = dir.file("ours.xlsx");
    saveXlsx(*sampleBook(), ours);
    std::vector<std::filesystem::path> files{ours};
    const auto fromOpenpyxl = dir.file("openpyxl.xlsx");
    if (havePython() && test::runProcess(kPython, {kScript, "make", fromOpenpyxl.string()}).exitCode == 0)
        files.push_back(fromOpenpyxl);
    const std::string soffice = "/usr/bin/soffice";
    const auto out = dir.file("lo");
    if (std::filesystem::exists(soffice) &&
        test::runProcess("/usr/bin/timeout",
                         {"120", soffice, "-env:UserInstallation=file://" + dir.file("profile").string(),
                          "--headless", "--convert-to", "xlsx", "--outdir", out.string(), ours.string()})
                .exitCode == 0 &&
        std::filesystem::exists(out / "ours.xlsx"))
        files.push_back(out / "ours.xlsx");
    if (files.size() < 3)
        std::cout << "[ NOTE     ] openpyxl or LibreOffice is missing: " << files.size() << " of 3 writers\n";
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const auto pieces = xlsx_read::openXlsx(file, xlsx_read::SheetParts::OnlyInPieces);
        expectSameBooks(*pieces, *xlsx_read::openXlsx(file, xlsx_read::SheetParts::Whole));
        if (file != fromOpenpyxl) { // openpyxl's is a workbook of its own
            EXPECT_EQ(pieces->sheet(2).value(2, 5), Value("电阻 R1, R2"));
        }
    }
}

TEST(XlsxOpen, PartOverTheBoundIsRefusedWhileInflating) {
    test::ScratchDir dir;
    dir.leavesDamagedWorkbooks();
    const auto file = dir.file("huge.xlsx");
    // 257 MiB of spaces deflate to a few hundred kilobytes: the zip bomb shape.
    writeZip(file, with("xl/sharedStrings.xml", std::string((std::size_t{257} << 20), ' ')));
    const auto started = std::chrono::steady_clock::now();
    const std::string msg = errorOf([&] { openXlsx(file); });
    EXPECT_NE(msg.find("xl/sharedStrings.xml: is larger than 256 MiB"), std::string::npos) << msg;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(XlsxOpen, EveryPrefixAndDamagedByteFailsCleanlyOrReads) {
    test::ScratchDir dir;
    Workbook book("small.xlsx", 2);
    book.sheet(1).range("A1:C1").setList({"No.", "0603", 4.7});
    book.sheet(1).range("A1:C1").setBold(true);
    book.sheet(1).range("A1:B2").merge();
    const auto good = dir.file("good.xlsx");
    saveXlsx(book, good);
    const std::string bytes = test::readFileBytes(good);
    const auto file = dir.file("cut.xlsx");
    std::size_t failed = 0;
    auto attempt = [&](const std::string& b) {
        dir.write("cut.xlsx", b);
        try {
            openXlsx(file);
        } catch (const Error& e) {
            ++failed;
            EXPECT_EQ(std::string(e.what()).rfind(file.string(), 0), 0u) << e.what();
        }
    };
    // Every cut through the zip's directory at the end; a sample of the cuts before it, which
    // all lose the directory the same way.
    const std::size_t directory = bytes.size() > 1024 ? bytes.size() - 1024 : 0;
    std::size_t cuts = 0;
    for (std::size_t n = 0; n < bytes.size(); n += n < directory ? 16 : 1, ++cuts)
        attempt(bytes.substr(0, n));
    EXPECT_EQ(failed, cuts) << "a cut file read as whole";
    for (std::size_t i = 0; i < bytes.size(); i += 5) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        attempt(damaged);
    }
}

TEST(XlsxSave, FailedSaveKeepsTheEarlierFileAndSaysWhy) {
    test::ScratchDir dir;
    const auto file = dir.file("bom.xlsx");
    saveXlsx(*sampleBook(), file);
    const std::string before = test::readFileBytes(file);

    struct Case {
        const char* what;
        std::function<void(Workbook&)> damage;
        std::string phrase;
    };
    const std::vector<Case> cases{
        {"a number Excel cannot hold", [](Workbook& b) { b.sheet(1).storeValue(4, 2, Value(std::nan(""))); },
         "cell B4"},
        {"a sheet name Excel refuses", [](Workbook& b) { b.sheet(1).setNameUnchecked("a/b"); },
         "sheet \"a/b\""},
        {"a text over Excel's cell limit",
         [](Workbook& b) { b.sheet(1).storeValue(1, 1, Value(std::string(40000, 'x'))); }, "cell A1"},
        {"bytes that are not UTF-8", [](Workbook& b) { b.sheet(1).storeValue(2, 3, Value("\xff\xfe")); },
         "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto book = sampleBook();
        c.damage(*book);
        const std::string msg = errorOf([&] { saveXlsx(*book, file); });
        EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
        EXPECT_EQ(test::readFileBytes(file), before);
    }
    const std::string missing = errorOf([&] { saveXlsx(*sampleBook(), dir.file("no/such/bom.xlsx")); });
    EXPECT_NE(missing.find("does not exist"), std::string::npos) << missing;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "a temporary file was left";
}

// Excel's limits, refused before anything is written, with the message Excel's own writers give.
TEST(XlsxSave, ExcelsLimitsAreRefusedWithTheirMessage) {
    test::ScratchDir dir;
    const auto file = dir.file("limits.xlsx");
    struct Case {
        const char* what;
        std::function<void(Workbook&)> damage;
        std::string phrase;
    };
    const std::vector<Case> cases{
        {"a sheet name of 32 characters",
         [](Workbook& b) { b.sheet(1).setNameUnchecked(std::string(32, 'n')); },
         "Worksheet name exceeds Excel's limit of 31 characters."},
        {"a sheet name in apostrophes", [](Workbook& b) { b.sheet(2).setNameUnchecked("'List'"); },
         "sheet \"'List'\": Worksheet name cannot start or end with an apostrophe."},
        {"two sheet names that differ in case only",
         [](Workbook& b) { b.sheet(2).setNameUnchecked("bom REPORT"); },
         "sheet \"bom REPORT\": Worksheet name is already in use."},
        {"an empty sheet name", [](Workbook& b) { b.sheet(3).setNameUnchecked(""); }, "a sheet needs a name"},
        {"a number format of 128 characters",
         [](Workbook& b) { b.sheet(1).range("A1").setNumberFormat(std::string(128, '0')); },
         "is longer than 127 characters"},
        {"a page header of 256 characters",
         [](Workbook& b) {
             PageSetup setup;
             setup.header = std::string(256, 'h');
             b.sheet(1).setPageSetup(setup);
         },
         "sheet \"BOM Report\": the page header is too long"},
        {"a text of 32,768 characters, counted as characters",
         [](Workbook& b) { b.sheet(2).storeValue(3, 2, Value(std::string(32768, 'x'))); },
         "sheet \"List Report\", cell B3: String exceeds Excel's limit of 32,767 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto book = sampleBook();
        c.damage(*book);
        const std::string msg = errorOf([&] { saveXlsx(*book, file); });
        EXPECT_NE(msg.find(file.string() + ": cannot save: "), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // At the limits themselves, counted in characters, which take more bytes.
    auto book = sampleBook();
    std::string name = "x";
    for (int i = 0; i < 10; ++i)
        name += "电阻表"; // 31 characters in 91 bytes
    book->sheet(1).setNameUnchecked(name);
    book->sheet(2).storeValue(3, 2, Value(std::string(32766, 'x') + "Ω"));
    PageSetup setup;
    setup.header = std::string(255, 'h');
    book->sheet(1).setPageSetup(setup);
    saveXlsx(*book, file);
    EXPECT_EQ(openXlsx(file)->sheet(2).value(3, 2).text().size(), 32768u);
}

} // namespace
} // namespace tw::sheet
