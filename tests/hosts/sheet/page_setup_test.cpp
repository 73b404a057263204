#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"
#include "hosts/sheet/xlsx.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace tw::sheet {
namespace {

CellFormat font(double size, bool bold = false) {
    CellFormat f;
    f.fontSize = size;
    f.bold = bold;
    return f;
}

TEST(WrappedLines, BreakAfterCommasAndInsideOnlyAPieceWiderThanTheColumn) {
    struct Case {
        std::string text;
        double width;
        std::size_t lines;
    };
    const Case cases[] = {
        {"C1,C2,C3", 10, 1},
        {"", 10, 1},
        // 10 pieces of 4 digits wide in a column with room for 9: two pieces a line.
        {"R10,R11,R12,R13,R14,R15,R16,R17,R18,R19", 9.71, 5},
        // One piece 20 digits wide in room for 9: broken over three lines.
        {"01234567890123456789", 9.71, 3},
        {"first\nsecond", 20, 2},
        // A CJK character takes an em, two digits.
        {"电阻电阻电阻", 7.71, 2},
        // Capitals are wider than digits, "i" narrower: 17 characters, over 19 digits wide.
        {"BGA671_1MM_SOCKET", 20.2, 1},
        {"BGA671_1MM_SOCKET", 17.71, 2},
        {"iiiiiiiiiiiiiiiiiiii", 10.71, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrappedLines(c.text, c.width, font(11)), c.lines) << c.text << " in " << c.width;
    // In a smaller font three pieces fit a line of room for 10; bold letters are wider.
    EXPECT_EQ(wrappedLines("R10,R11,R12,R13,R14,R15,R16,R17,R18,R19", 10.71, font(9)), 4u);
    EXPECT_EQ(wrappedLines("Manufacturer", 12.2, font(11)), 1u);
    EXPECT_EQ(wrappedLines("Manufacturer", 12.2, font(11, true)), 2u);
}

// Sets an environment variable for one scope; nothing is unset when the old value was empty.
class EnvVar final {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LocalePaper, LetterWhereTheLocalePrintsOnLetterA4Elsewhere) {
    struct Case {
        const char* all;
        const char* paper;
        Paper expected;
    };
    // Installed or not: a locale that is only named still says its paper by its territory.
    const Case cases[] = {
        {nullptr, "en_US.UTF-8", Paper::Letter},
        {nullptr, "fr_CA.UTF-8", Paper::Letter},
        {nullptr, "de_DE.UTF-8", Paper::A4},
        {nullptr, "en_GB", Paper::A4},
        {"C", "en_US.UTF-8", Paper::A4}, // LC_ALL overrides LC_PAPER
        {nullptr, "C", Paper::A4},
    };
    for (const Case& c : cases) {
        const EnvVar all("LC_ALL", c.all), paper("LC_PAPER", c.paper), lang("LANG", nullptr);
        EXPECT_EQ(localePaper(), c.expected) << (c.all ? c.all : "-") << " " << c.paper;
    }
}

TEST(PrintSetup, NamesTheDesignLiterallyAndTheSheetAndPagesByCode) {
    const PageSetup s = printSetup("R&D board.asc");
    EXPECT_EQ(s.header, "&LR&&D board.asc&R&A");
    EXPECT_EQ(s.footer, "&L&D&Rpage &P of &N");
    EXPECT_EQ(s.titleRows, 1u);
    // Without a design, the workbook's own file name.
    EXPECT_EQ(printSetup("").header, "&L&F&R&A");
    // A long name is cut where a character begins, short enough for the format's 255.
    const PageSetup cut = printSetup(std::string(150, 'a') + std::string(30, 'x') + "电阻电阻电阻电阻");
    EXPECT_LE(cut.header.size(), 255u);
    EXPECT_TRUE(cut.header.ends_with("阻&R&A")) << cut.header;
}

TEST(PageLayout, PrintsTheValuesAndMergesInTheOrientationTheirWidthNeeds) {
    Worksheet ws("BOM Report");
    ws.range("A1:E40").setNumberFormat("@"); // formatted empty rows do not print
    ws.range("A1:C1").setList({"No", "Value", "Name"});
    ws.setValue(3, 2, Value("10K"));
    ws.merge({{5, 1}, {6, 4}});
    PageLayout page = pageLayout(ws, PageSetup{});
    ASSERT_TRUE(page.printArea);
    EXPECT_EQ(rangeAddress(*page.printArea), "A1:D6");
    EXPECT_FALSE(page.landscape);
    EXPECT_TRUE(page.rowHeights.empty());

    // Wider than a portrait A4 page (about 93 characters); Letter is a little wider.
    for (std::size_t c = 1; c <= 4; ++c)
        ws.setColumnWidth(c, 23);
    EXPECT_TRUE(pageLayout(ws, PageSetup{}).landscape);
    PageSetup letter;
    letter.paper = Paper::Letter;
    EXPECT_FALSE(pageLayout(ws, letter).landscape);

    EXPECT_FALSE(pageLayout(Worksheet("blank"), PageSetup{}).printArea);
}

TEST(PageLayout, RowsOfWrappedCellsAndLargeFontsAreAsTallAsTheirLinesMergedCellsSetNone) {
    Worksheet ws("BOM Report");
    ws.all().setWrap(true);
    ws.all().setFontSize(9);
    ws.setColumnWidth(2, 10.71);
    ws.setValue(1, 2, Value("R1,R2"));
    ws.setValue(2, 2, Value("R10,R11,R12,R13,R14,R15,R16,R17,R18,R19")); // 4 lines of 12.5 points
    ws.setValue(3, 1, Value("a long text in a merged cell"));
    ws.merge({{3, 1}, {4, 2}});
    ws.setValue(5, 3, Value("not wrapped, however long it is"));
    ws.cell(5, 3).setWrap(false);
    // A decal in a column as wide as its 17 characters, beside a designator that fits: its
    // capitals take two lines, and so does the row.
    ws.setColumnWidth(4, 14.62);
    ws.setValue(6, 2, Value("U1"));
    ws.setValue(6, 4, Value("BGA671_1MM_SOCKET"));
    // A title of 15 points needs more than the default row of 15.
    ws.setValue(7, 1, Value("No."));
    ws.cell(7, 1).setFontSize(15);
    const PageLayout page = pageLayout(ws, PageSetup{});
    EXPECT_EQ(page.rowHeights, (std::map<std::size_t, double>{{2, 50}, {6, 25}, {7, 20.5}}));
}

TEST(RecordedPageSetup, AnOpenedWorkbookPrintsAsItWasSaved) {
    test::ScratchDir dir;
    Workbook book("printed");
    book.sheet(1).setValue(1, 1, Value("No"));
    PageSetup s = printSetup("board & co.asc", 2);
    s.paper = Paper::Letter;
    book.sheet(1).setPageSetup(s);
    saveXlsx(book, dir.file("printed.xlsx"));
    const auto opened = openXlsx(dir.file("printed.xlsx"));
    ASSERT_TRUE(opened->sheet(1).pageSetup());
    EXPECT_EQ(*opened->sheet(1).pageSetup(), s);
    EXPECT_FALSE(opened->sheet(2).pageSetup()) << "a sheet saved without one gets none";

    // What other programs write: title rows beside columns, rows that do not start at 1, a
    // header longer than the format allows.
    EXPECT_EQ(recordedPageSetup("9", "", "", "'S'!$A:$B,'S'!$1:$3")->titleRows, 3u);
    EXPECT_FALSE(recordedPageSetup("9", "", "", "'S'!$2:$3"));
    EXPECT_FALSE(recordedPageSetup("9", std::string(256, 'x'), "", ""));
    EXPECT_EQ(recordedPageSetup("8", "&CBOM", "", "")->paper, Paper::A4);
}

} // namespace
} // namespace tw::sheet
