#include "common/errors.h"
#include "hosts/sheet/sheet_app.h"

#include <gtest/gtest.h>

namespace tw::sheet {
namespace {

TEST(ValueEntry, FollowsExcel) {
    struct Case {
        const char* name;
        Value in;
        bool textFormat;
        Value stored;
    };
    const Case cases[] = {
        {"apostrophe marks text", Value("'104"), false, Value("104")},
        {"apostrophe in a text cell", Value("'104"), true, Value("104")},
        {"lone apostrophe", Value("'"), false, Value()},
        {"text cell keeps zero", Value("0603"), true, Value("0603")},
        {"general cell makes number", Value("0603"), false, Value(603.0)},
        {"decimal", Value("12.500"), false, Value(12.5)},
        {"spaces around", Value(" 7 "), false, Value(7.0)},
        {"exponent", Value("1E3"), false, Value(1000.0)},
        {"percent stays text", Value("10%"), false, Value("10%")},
        {"thousands stay text", Value("1,000"), false, Value("1,000")},
        {"date stays text", Value("2026/12/22"), false, Value("2026/12/22")},
        {"value with unit", Value("10K"), false, Value("10K")},
        {"number into text cell", Value(1), true, Value("1")},
        {"negative into text cell", Value(-12.5), true, Value("-12.5")},
        {"15 digits", Value(0.1 + 0.2), true, Value("0.3")},
        {"number stays number", Value(3), false, Value(3.0)},
        {"truth value", Value(true), false, Value(true)},
        {"empty text empties", Value(""), false, Value()},
    };
    for (const auto& c : cases) {
        Worksheet ws("S");
        if (c.textFormat)
            ws.range("A1").setNumberFormat("@");
        ws.setValue(1, 1, c.in);
        EXPECT_EQ(ws.value(1, 1), c.stored) << c.name;
    }
}

TEST(Worksheet, WholeSheetAndColumnFormatsReachUnstoredCells) {
    Worksheet ws("S");
    ws.setValue(3, 2, Value("x"));
    ws.all().setFontSize(9);
    ws.range("C1").entireColumn().setNumberFormat("@");
    EXPECT_EQ(ws.format(3, 2).fontSize, 9);
    EXPECT_EQ(ws.format(500000, 9000).fontSize, 9);
    ws.setValue(900000, 3, Value("0603")); // a cell written later takes its column's format
    EXPECT_EQ(ws.value(900000, 3), Value("0603"));
    EXPECT_EQ(ws.format(900000, 3).fontSize, 9);
    EXPECT_EQ(ws.storedRows(), 900000u);
}

TEST(Worksheet, BlocksReadAndWrite) {
    Worksheet ws("S");
    Table t(2, 3);
    t(1, 1) = Value("a");
    t(2, 3) = Value(5);
    ws.range("B2").resize(2, 3).setValues(t);
    EXPECT_EQ(ws.value(3, 4), Value(5.0));
    const Table back = ws.range("B2:D3").values();
    EXPECT_EQ(back(1, 1), Value("a"));
    EXPECT_TRUE(back(1, 2).isEmpty());
    ws.range("A1").setList({Value("x"), Value("y")}, true);
    EXPECT_EQ(ws.value(2, 1), Value("y"));
    EXPECT_EQ(ws.range("B2").offset(1, 2).address(), "D3");
    EXPECT_THROW(ws.range("A1").offset(-1, 0), HostError);
}

TEST(Worksheet, UsedRangeRegionAndEnds) {
    Worksheet ws("S");
    EXPECT_FALSE(ws.usedRange());
    for (std::size_t r = 1; r <= 4; ++r)
        for (std::size_t c = 1; c <= 3; ++c)
            ws.setValue(r, c, Value("v"));
    ws.setValue(5, 4, Value("diagonal")); // a diagonal neighbour joins the region
    ws.setValue(8, 1, Value("apart"));
    EXPECT_EQ(ws.currentRegion({2, 2}), (RangeRef{{1, 1}, {5, 4}}));
    EXPECT_EQ(ws.usedRange(), (RangeRef{{1, 1}, {8, 4}}));
    EXPECT_EQ(ws.lastFilledRow(1), 8u);
    EXPECT_EQ(ws.lastFilledRow(9), 1u);
    EXPECT_EQ(ws.endDown(1, 1), 4u);
    EXPECT_EQ(ws.endDown(4, 1), 8u);
}

TEST(Worksheet, DeleteShiftsCellsUp) {
    Worksheet ws("S");
    for (std::size_t r = 1; r <= 5; ++r)
        ws.setValue(r, 1, Value(static_cast<int>(r)));
    ws.setValue(5, 2, Value("b5"));
    ws.range("A2:A3").deleteShiftUp(); // cells only: column B stays
    EXPECT_EQ(ws.value(2, 1), Value(4.0));
    EXPECT_TRUE(ws.value(4, 1).isEmpty());
    EXPECT_EQ(ws.value(5, 2), Value("b5"));
    ws.range("A1").entireRow().deleteShiftUp(); // whole rows
    EXPECT_EQ(ws.value(1, 1), Value(4.0));
    EXPECT_EQ(ws.value(4, 2), Value("b5"));
}

// Texts past the inline size live in slots the cells own: moving, clearing and reusing them
// must never hand one cell's text to another.
TEST(Worksheet, LongTextsKeepTheirCellsThroughEveryEdit) {
    const std::string a = "R1,R2,R3,R4,R5,R6", b = "C10,C11,C12,C13", c = "ABCDEFGHIJ", d = "ABCDEFGHIJK";
    Worksheet ws("S");
    for (std::size_t r = 1; r <= 6; ++r) {
        ws.setValue(r, 1, Value(a + std::to_string(r)));
        ws.setValue(r, 2, Value(b + std::to_string(r)));
    }
    ws.setValue(1, 3, Value(c));
    ws.setValue(2, 3, Value(d));
    EXPECT_EQ(ws.value(1, 3), Value(c)); // the inline limit exactly
    EXPECT_EQ(ws.peek(2, 3).text, d);
    ws.setValue(2, 3, Value("short")); // a slot freed ...
    ws.setValue(3, 3, Value(d + "x")); // ... and taken again
    EXPECT_EQ(ws.value(3, 3), Value(d + "x"));

    ws.range("A2:A3").deleteShiftUp(); // column A moves up, column B stays
    EXPECT_EQ(ws.value(2, 1), Value(a + "4"));
    EXPECT_EQ(ws.value(4, 1), Value(a + "6"));
    EXPECT_TRUE(ws.value(5, 1).isEmpty());
    EXPECT_EQ(ws.value(3, 2), Value(b + "3"));
    ws.setValue(5, 1, Value(a + "new")); // takes a slot the move may have left behind
    EXPECT_EQ(ws.value(4, 1), Value(a + "6"));

    const Worksheet copy = ws;
    ws.range("A1").entireRow().deleteShiftUp();
    ws.merge(*parseRange("A1:B2"));
    EXPECT_EQ(ws.value(1, 1), Value(a + "4"));
    EXPECT_TRUE(ws.value(1, 2).isEmpty());
    ws.insertRows(1, 2);
    for (std::size_t r = 1; r <= 8; ++r)
        ws.setValue(r, 4, Value(b + "new" + std::to_string(r)));
    EXPECT_EQ(ws.value(3, 1), Value(a + "4"));
    EXPECT_EQ(ws.value(5, 2), Value(b + "4"));
    EXPECT_EQ(ws.value(6, 1), Value(a + "new"));
    EXPECT_EQ(ws.value(8, 4), Value(b + "new8"));
    EXPECT_EQ(copy.value(1, 1), Value(a + "1")); // a copy keeps its own texts
    EXPECT_EQ(copy.value(6, 2), Value(b + "6"));
}

// A table is no cell's value: refused by either way in, with the cell as it was, a long text's
// slot included.
TEST(Worksheet, ATableIsRefusedAndTheCellKeepsItsValue) {
    const std::string longText = "R1,R2,R3,R4,R5,R6";
    const Value table(Table(2, 2));
    Worksheet ws("S");
    ws.setValue(1, 1, Value(longText));
    ws.setValue(1, 2, Value("short"));
    ws.setValue(1, 3, Value(4.7));
    for (const bool stored : {false, true})
        for (std::size_t col = 1; col <= 3; ++col) {
            SCOPED_TRACE(std::string(stored ? "storeValue" : "setValue") + ", column " + std::to_string(col));
            const Value before = ws.value(1, col);
            try {
                stored ? ws.storeValue(1, col, table) : ws.setValue(1, col, table);
                ADD_FAILURE() << "stored";
            } catch (const HostError& e) {
                EXPECT_STREQ(e.what(), "a table cannot go into one cell");
            }
            EXPECT_EQ(ws.value(1, col), before);
        }
    ws.setValue(2, 1, Value(longText + "2")); // a slot the refusals did not free
    EXPECT_EQ(ws.value(1, 1), Value(longText));
}

// Deleting rows under a filter (as the class-heading removal does) keeps the filter on what is left.
TEST(Worksheet, DeleteMovesTheAutoFilter) {
    struct Case {
        const char* filter;
        const char* deleted;
        std::optional<RangeRef> after;
    };
    const Case cases[] = {
        {"A1:E10", "A3:A4", parseRange("A1:E8")},        // rows inside: the filter shrinks
        {"A5:E10", "A2:A3", parseRange("A3:E8")},        // rows above: it moves up
        {"A1:E4", "A6:A7", parseRange("A1:E4")},         // rows below: it stays
        {"A3:E6", "A2:A4", parseRange("A2:E3")},         // its heading deleted: the rest is kept
        {"A3:E4", "A2:A5", std::nullopt},                // all of it deleted
        {"A1:E10", "A3:C4 cells", parseRange("A1:E10")}, // cells of some columns only
    };
    for (const auto& c : cases) {
        Worksheet ws("S");
        ws.setAutoFilter(*parseRange(c.filter));
        const std::string deleted = c.deleted;
        const bool cellsOnly = deleted.ends_with(" cells");
        auto block = ws.range(deleted.substr(0, deleted.find(' ')));
        (cellsOnly ? block : block.entireRow()).deleteShiftUp();
        EXPECT_EQ(ws.autoFilter(), c.after) << c.filter << " less " << c.deleted;
    }
}

// Rows inserted from the window: what lies below moves down, what spans the place grows.
TEST(Worksheet, InsertRowsMovesCellsMergesAndTheFilter) {
    struct Case {
        const char* at; // row, count
        std::size_t row, count;
        const char* filter;
        const char* merge;
    };
    const Case cases[] = {
        {"inside the filter, across the merge", 3, 2, "A1:E12", "B2:B6"},
        {"above both", 1, 1, "A2:E11", "B3:B5"},
        {"below both", 11, 3, "A1:E10", "B2:B4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Worksheet ws("S");
        for (std::size_t r = 1; r <= 10; ++r)
            ws.setValue(r, 1, Value(static_cast<int>(r)));
        CellFormat bordered;
        bordered.top = Line::Thin;
        ws.setFormat(2, 3, bordered);
        ws.setAutoFilter(*parseRange("A1:E10"));
        ws.range("B2:B4").merge();
        ws.markSaved();
        ws.insertRows(c.row, c.count);
        EXPECT_TRUE(ws.changed());
        EXPECT_EQ(ws.autoFilter(), parseRange(c.filter));
        EXPECT_EQ(ws.merges(), std::vector<RangeRef>{*parseRange(c.merge)});
        for (std::size_t r = 1; r <= 10; ++r)
            EXPECT_EQ(ws.value(r < c.row ? r : r + c.count, 1), Value(static_cast<int>(r))) << r;
        for (std::size_t r = c.row; r < c.row + c.count; ++r)
            EXPECT_TRUE(ws.value(r, 1).isEmpty()) << r;
    }
    Worksheet ws("S");
    ws.setValue(1, 1, Value("A1"));
    CellFormat bordered;
    bordered.bottom = Line::Thin;
    ws.setFormat(1, 2, bordered);
    ws.insertRows(2, 1);
    EXPECT_EQ(ws.format(2, 2), bordered) << "a new row is formatted as the row above";
    ws.setValue(kMaxRows - 1, 1, Value("near the end"));
    EXPECT_THROW(ws.insertRows(5, 2), HostError) << "a filled cell would fall off the sheet";
    EXPECT_EQ(ws.value(kMaxRows - 1, 1), Value("near the end"));
}

TEST(Workbook, AStateTakenIsPutBackWithTheSheetsItHad) {
    Workbook book("B", 2);
    book.sheet(1).setValue(1, 1, Value("before"));
    const Workbook::State before = book.state();
    Worksheet* first = &book.sheet(1);
    book.sheet(1).setValue(1, 1, Value("after"));
    book.addSheet(1);
    book.markSaved();
    book.restore(before);
    EXPECT_EQ(book.sheetCount(), 2u);
    EXPECT_EQ(&book.sheet(1), first) << "a sheet both states have keeps its place";
    EXPECT_EQ(book.sheet(1).value(1, 1), Value("before"));
    EXPECT_EQ(book.sheet(2).name(), "Sheet2");
    EXPECT_TRUE(book.unsaved());
}

TEST(Worksheet, SettingTheAutoFilterIsAChange) {
    Worksheet ws("S");
    ws.markSaved();
    ws.setAutoFilter(*parseRange("A1:B2"));
    EXPECT_TRUE(ws.changed());
    ws.markSaved();
    ws.clearAutoFilter();
    EXPECT_TRUE(ws.changed());
}

TEST(Worksheet, MergeKeepsTheTopLeftValue) {
    Worksheet ws("S");
    ws.setValue(1, 1, Value("keep"));
    ws.setValue(1, 2, Value("lost"));
    ws.range("A1:C1").merge();
    ws.range("B1:D1").merge(); // overlaps: replaces the first
    ASSERT_EQ(ws.merges().size(), 1u);
    EXPECT_EQ(ws.merges()[0], (RangeRef{{1, 2}, {1, 4}}));
    EXPECT_EQ(ws.value(1, 1), Value("keep"));
    EXPECT_TRUE(ws.value(1, 2).isEmpty());
}

// The overlap test looks only at merges whose rows can meet the new one: a tall merge started
// far above still counts, a neighbour does not, and merges moved by a deletion are found where
// they went.
TEST(Worksheet, MergeReplacesWhatItOverlapsWhereverItStarted) {
    struct Case {
        const char* name;
        std::vector<const char*> before;
        const char* added;
        std::vector<const char*> after;
    };
    const std::vector<Case> cases = {
        {"tall merge above", {"B2:B40", "A1:A3", "C1:C3"}, "A30:C30", {"A1:A3", "C1:C3", "A30:C30"}},
        {"neighbours stay in order",
         {"A1:A3", "B1:B3", "A4:A6"},
         "C1:C6",
         {"A1:A3", "B1:B3", "A4:A6", "C1:C6"}},
        {"same rows, next column", {"A5:A9", "B5:B9"}, "B7:C7", {"A5:A9", "B7:C7"}},
        {"one cell removes only", {"A1:B2", "D4:E5"}, "E5", {"A1:B2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worksheet ws("S");
        for (const char* m : c.before)
            ws.range(m).merge();
        ws.range(c.added).merge();
        std::vector<RangeRef> want;
        for (const char* m : c.after)
            want.push_back(*parseRange(m));
        EXPECT_EQ(ws.merges(), want);
    }
    Worksheet moved("S");
    moved.range("A10:A12").merge();
    moved.range("A1:C1").entireRow().deleteShiftUp();
    moved.range("A10:B10").merge(); // meets the merge now at A9:A11
    EXPECT_EQ(moved.merges(), std::vector<RangeRef>{*parseRange("A10:B10")});
}

TEST(Worksheet, AutoFitMeasuresTheFontsLettersAndCjkAsAnEm) {
    Worksheet ws("S");
    ws.setValue(1, 1, Value("'0000"));
    ws.setValue(2, 2, Value("电源模块"));
    ws.setValue(3, 2, Value("x"));
    ws.setValue(1, 4, Value("MMMM"));
    ws.setValue(2, 4, Value("iiiiiiii"));
    ws.all().autoFitColumns();
    // Four digits and the cell's margins, with the room a spreadsheet's layout may take.
    EXPECT_NEAR(ws.columnWidth(1), 4.79, 0.01);
    EXPECT_NEAR(ws.columnWidth(2), 8.76, 0.01);
    EXPECT_NEAR(ws.columnWidth(4), 7.59, 0.01) << "an M is 1.7 digits, four of them wider than eight i";
    EXPECT_EQ(ws.columnWidth(3), kDefaultColumnWidth); // empty column keeps its width
}

TEST(Worksheet, BordersAndOutline) {
    Worksheet ws("S");
    auto block = ws.range("A1:B2");
    block.setBorders();
    block.borderAround();
    EXPECT_EQ(ws.format(1, 1).top, Line::Medium);
    EXPECT_EQ(ws.format(1, 1).bottom, Line::Thin);
    EXPECT_EQ(ws.format(2, 2).right, Line::Medium);
    EXPECT_EQ(ws.format(2, 1).right, Line::Thin);
}

TEST(Workbook, SheetsAsExcelHasThem) {
    SheetApp app;
    Workbook& book = app.addWorkbook();
    EXPECT_EQ(book.name(), "Book1");
    ASSERT_EQ(book.sheetCount(), 3u);
    EXPECT_EQ(book.sheet(3).name(), "Sheet3");
    Worksheet& added = book.addSheet(1);
    EXPECT_EQ(added.name(), "Sheet4");
    EXPECT_EQ(&book.activeSheet(), &added);
    EXPECT_EQ(&book.sheet("sheet2"), &book.sheet(3)); // names compare without case
    book.renameSheet(1, "BOM Report");
    EXPECT_THROW(book.renameSheet(2, "bom report"), HostError);
    EXPECT_THROW(book.renameSheet(2, "a/b"), HostError);
    EXPECT_THROW(book.renameSheet(2, std::string(32, 'x')), HostError);
    book.deleteSheet(1);
    EXPECT_EQ(book.sheetCount(), 3u);
    EXPECT_THROW(book.sheet(4), HostError);
    EXPECT_TRUE(book.unsaved());
    book.markSaved();
    EXPECT_FALSE(book.unsaved());
    book.sheet(1).setValue(1, 1, Value(1));
    EXPECT_TRUE(book.unsaved());
}

} // namespace
} // namespace tw::sheet
