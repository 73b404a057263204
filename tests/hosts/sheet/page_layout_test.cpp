#include "hosts/sheet/page_layout.h"
#include "hosts/sheet/worksheet.h"

#include <gtest/gtest.h>

#include <map>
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

} // namespace
} // namespace tw::sheet
