// The comparison on a prepared Compare sheet: where the design rows land, which cells are marked,
// the header, and the closing message.

#include "compare/compare.h"
#include "compare/compare_test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using compare::BlockRow;
using compare::kBomColumn;
using compare::kDesignColumn;

// A plain character pointer, so each message below starts from a std::string: two pointers cannot
// be added.
const char* const kTail = "请自己核对好再进行对比,谢谢!!!";
const std::string kDone = "对比结束!!!";
const std::string kDesignRepeats = std::string("Design中Part序号有重复,对比结果可能会出错!!!") + kTail;
const std::string kBomRepeats = std::string("Excel中Part序号有重复,对比结果可能会出错!!!") + kTail;
const std::string kBothRepeat = std::string("Excel与Design中Part序号都有重复,对比结果可能会出错!!!") + kTail;

// One comparison with its full outcome. The blocks start on row 2 under the header, and marks
// lists the marked cells row by row, as in "C2 G2" for a decal that differs on both sides.
struct Case {
    const char* name;
    std::vector<BlockRow> bom;
    std::vector<BlockRow> design;
    std::vector<std::string> designAfter; // F:H from row 2, "designator|decal|value", "||" for none
    std::string marks;
    std::string message;
};

// These have to stay above kCases, which copies them: globals of one source file are initialised
// in the order they are defined.
const BlockRow C1{"C1", "0603", "100nF"};
const BlockRow R1{"R1", "0805", "10K"};
const BlockRow U1{"U1", "SOIC-8", "LM358"};

// With C1, R1 in the BOM and C1, R1, C1 in the design, the first C1 takes row 2 and R1 row 3. The
// second C1 finds no free row and is appended on row 4, where only F4 G4 H4 are marked. With C1
// twice in the BOM, on rows 2 and 4, the design's C1 lands on row 4; row 2 stays empty on the
// design side and gets no mark.
const std::vector<Case> kCases = {
    {"SameRow", {C1, R1}, {R1, C1}, {"C1|0603|100nF", "R1|0805|10K"}, "", kDone},
    {"BomOnly", {C1, R1}, {C1}, {"C1|0603|100nF"}, "B3 C3 D3", kDone},
    {"DesignOnlyGoesAfterTheRowsUsed",
     {C1},
     {U1, C1},
     {"C1|0603|100nF", "U1|SOIC-8|LM358"},
     "F3 G3 H3",
     kDone},
    {"DecalDiffers", {C1}, {{"C1", "0805", "100nF"}}, {"C1|0805|100nF"}, "C2 G2", kDone},
    {"ValueDiffers", {C1}, {{"C1", "0603", "1uF"}}, {"C1|0603|1uF"}, "D2 H2", kDone},
    {"CaseAndSpacesCount", {C1}, {{"C1", "0603 ", "100NF"}}, {"C1|0603 |100NF"}, "C2 D2 G2 H2", kDone},
    {"TwiceInTheDesign",
     {C1, R1},
     {C1, R1, C1},
     {"C1|0603|100nF", "R1|0805|10K", "C1|0603|100nF"},
     "F4 G4 H4",
     kDesignRepeats},
    {"TwiceInTheBomLandsOnTheLater",
     {C1, R1, C1},
     {C1, R1},
     {"||", "R1|0805|10K", "C1|0603|100nF"},
     "",
     kBomRepeats},
    {"TwiceInBoth", {C1, C1}, {C1, C1}, {"||", "C1|0603|100nF", "C1|0603|100nF"}, "F4 G4 H4", kBothRepeat},
    // The later C1 holds row 3 and R1 row 4: U1 goes below both, not onto R1's row.
    {"AppendedRowAfterBomRepeats",
     {C1, C1, R1},
     {C1, R1, U1},
     {"||", "C1|0603|100nF", "R1|0805|10K", "U1|SOIC-8|LM358"},
     "F5 G5 H5",
     kBomRepeats},
    {"EmptyBomBlockHasNoRows", {}, {C1}, {"C1|0603|100nF"}, "F2 G2 H2", kDone},
    {"EmptyDesignBlockHasNoRows", {C1}, {}, {}, "B2 C2 D2", kDone},
    {"EmptyDesignatorIsAKeyLikeAnyOther",
     {{"", "0603", "100nF"}},
     {{"", "0603", "100nF"}},
     {"|0603|100nF"},
     "",
     kDone},
};

// Lets a failing case be reported by its name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CompareExcelCases : public ::testing::TestWithParam<Case> {};

TEST_P(CompareExcelCases, LinesUpMarksAndSays) {
    const Case& c = GetParam();
    // A new harness for each case, so no marks, rows or messages carry over.
    test::CompareHarness h;
    // CompareExcel is given no rows, only the context: it works on what stands in the Compare
    // sheet. The sheet therefore has to be prepared and both blocks written before the call.
    sheet::Worksheet& ws = compare::prepareCompareSheet(h.book());
    compare::writeBlock(ws, kBomColumn, c.bom);
    compare::writeBlock(ws, kDesignColumn, c.design);
    CompareExcel(h.ctx);

    std::vector<std::string> bomBefore;
    for (const auto& r : c.bom)
        bomBefore.push_back(r.designator + "|" + r.decal + "|" + r.value);
    EXPECT_EQ(test::blockRows(ws, kBomColumn), bomBefore) << "the BOM block keeps its rows and order";
    EXPECT_EQ(test::blockRows(ws, kDesignColumn), c.designAfter);
    EXPECT_EQ(test::markedCells(ws), c.marks);
    // Compares the whole list, so exactly one message may appear; a warning about repeats takes
    // the place of the plain closing one.
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{c.message});
}

INSTANTIATE_TEST_SUITE_P(Compare, CompareExcelCases, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Both blocks are two rows long, so the numbering ends at 2 although the appended rows carry the
// result down to row 5.
TEST(CompareExcel, OrdinalsStopAtTheLongerBlock) {
    test::CompareHarness h;
    sheet::Worksheet& ws = compare::prepareCompareSheet(h.book());
    compare::writeBlock(ws, kBomColumn, {C1, R1});
    compare::writeBlock(ws, kDesignColumn, {U1, {"U2", "SOIC-8", "LM358"}});
    CompareExcel(h.ctx);
    // Rows 2 and 3 hold C1 and R1; U1 and U2 are appended on rows 4 and 5.
    EXPECT_EQ(ws.value(2, compare::kNumberColumn), Value("1"));
    EXPECT_EQ(ws.value(3, compare::kNumberColumn), Value("2"));
    EXPECT_TRUE(ws.value(4, compare::kNumberColumn).isEmpty());
    EXPECT_TRUE(ws.value(5, compare::kNumberColumn).isEmpty());
    EXPECT_EQ(ws.value(5, kDesignColumn), Value("U2"));
}

TEST(CompareExcel, HeaderRowFilterAndTextColumns) {
    test::CompareHarness h;
    sheet::Worksheet& ws = compare::prepareCompareSheet(h.book());
    compare::writeBlock(ws, kBomColumn, {C1});
    compare::writeBlock(ws, kDesignColumn, {U1});
    CompareExcel(h.ctx);
    // The fifth head is empty: column E parts the two blocks, yet it takes the bold type and the
    // fill like its neighbours.
    const std::vector<std::string> heads = {"No.", "xls序号", "xls封装", "xls参数",
                                            "",    "PCB序号", "PCB封装", "PCB参数"};
    for (std::size_t c = 1; c <= heads.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ws.value(1, c).toText(), heads[c - 1]);
        EXPECT_TRUE(ws.format(1, c).bold);
        EXPECT_EQ(ws.format(1, c).fontSize, 9);
        EXPECT_EQ(ws.format(1, c).fill, compare::kHeaderFill);
        // Row 40 lies far below the data, which shows that the text format covers more than the
        // rows in use.
        EXPECT_TRUE(ws.format(40, c).isText());
    }
    // Column 9 is the first one past the header, so the fill must end before it.
    EXPECT_FALSE(ws.format(1, 9).fill.has_value());
    // The appended U1 on row 3 is inside the filter too.
    ASSERT_TRUE(ws.autoFilter());
    EXPECT_EQ(rangeAddress(*ws.autoFilter()), "A1:H3");
    EXPECT_GT(ws.columnWidth(kBomColumn + 1), 0);
}

TEST(CompareExcel, ARunAgainClearsTheMarksOfTheLast) {
    test::CompareHarness h;
    sheet::Worksheet& ws = compare::prepareCompareSheet(h.book());
    compare::writeBlock(ws, kBomColumn, {C1});
    compare::writeBlock(ws, kDesignColumn, {{"C1", "0805", "100nF"}});
    CompareExcel(h.ctx);
    ASSERT_EQ(test::markedCells(ws), "C2 G2");
    // Corrects the decal in G2 by hand, then compares again without preparing the sheet. The
    // second run itself has to remove the two old marks and must leave the design row where it is.
    ws.setValue(2, kDesignColumn + 1, Value("0603"));
    CompareExcel(h.ctx);
    EXPECT_EQ(test::markedCells(ws), "");
    EXPECT_EQ(test::blockRows(ws, kDesignColumn), std::vector<std::string>{"C1|0603|100nF"});
}

TEST(CompareExcel, NumbersAndTextsCompareAsTheCellsShowThem) {
    // A value typed into a General cell is a number; its text is what the user compares.
    test::CompareHarness h;
    sheet::Worksheet& ws = compare::prepareCompareSheet(h.book());
    // The format has to be set before the blocks are written, because it decides whether "100" is
    // stored as a number or as text.
    ws.range(1, 1, kMaxRows, 8).setNumberFormat("General");
    compare::writeBlock(ws, kBomColumn, {{"R1", "0805", "100"}});
    compare::writeBlock(ws, kDesignColumn, {{"R1", "0805", "100"}});
    // Confirms the premise: if the cell held text, the check below would pass without a number
    // ever being compared.
    ASSERT_TRUE(ws.value(2, kBomColumn + 2).isNumber());
    CompareExcel(h.ctx);
    EXPECT_EQ(test::markedCells(ws), "");
}

} // namespace
} // namespace tw
