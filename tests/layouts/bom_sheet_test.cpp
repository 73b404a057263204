#include "layouts/bom_sheet.h"

#include "common/a1.h"
#include "hosts/sheet/worksheet.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using Pieces = std::vector<std::string>;

TEST(BomSheet, DesignatorsAreTheCommaPiecesUntrimmed) {
    const std::pair<const char*, Pieces> cases[] = {
        {"C1,C2,C5", {"C1", "C2", "C5"}},
        {"R1, R2", {"R1", " R2"}},    // the space stays: " R2" matches no design's R2
        {"C1,,C2", {"C1", "", "C2"}}, // an empty piece between commas is a designator
        {",C1", {"", "C1"}},          // so is one before a first comma
        {"C1,", {"C1", ""}},          // and one after a last comma
        {"", {""}},                   // an empty list is one empty designator
        {"U1", {"U1"}},
    };
    for (const auto& [list, want] : cases)
        EXPECT_EQ(splitDesignators(list), want) << '"' << list << '"';
}

sheet::Worksheet bomSheet(const std::vector<std::vector<Value>>& rows) {
    sheet::Worksheet ws("BOM Report");
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            ws.storeValue(r + 1, c + 1, rows[r][c]); // as given, as a text-formatted sheet holds it
    return ws;
}

TEST(BomSheet, RowsFromRowTwoWithTheirCells) {
    const auto ws =
        bomSheet({{Value("No."), Value("Comment"), Value("Footprint"), Value("Qty"), Value("Designator")},
                  {Value(1), Value("100nF"), Value("0603"), Value(3), Value("C1,C2,C5")},
                  {Value("电阻"), Value(), Value(), Value(), Value()},
                  {Value(2), Value(4.7), Value("0805"), Value(1), Value(12)}});
    const auto rows = readBomSheet(ws, BomSheetEnd::FilledRunFromA1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 2u);
    EXPECT_EQ(rows[0].number, Value(1));
    EXPECT_EQ(rows[0].value, Value("100nF"));
    EXPECT_EQ(rows[0].decal, Value("0603"));
    EXPECT_EQ(rows[0].quantity, Value(3));
    EXPECT_EQ(rows[0].designatorText, "C1,C2,C5");
    EXPECT_EQ(rows[0].designators, (Pieces{"C1", "C2", "C5"}));
    EXPECT_EQ(rows[1].designatorText, "") << "a class row has no designators";
    EXPECT_EQ(rows[1].designators, Pieces{""});
    EXPECT_EQ(rows[2].value, Value(4.7)) << "cells keep their kind";
    EXPECT_EQ(rows[2].designators, Pieces{"12"}) << "a number designator is read as its text";
}

// A group whose designators overflow a cell goes on in the rows below, as Create BOM writes it.
TEST(BomSheet, ContinuationRowsAreReadAsTheirGroup) {
    const Value led("LED"), o603("O603");
    const auto ws = bomSheet({{Value("No")},
                              {Value("Diode"), Value(), Value(), Value(5)},
                              {Value(1), led, o603, Value(4), Value("D1,D2")},
                              {Value(1), led, o603, Value(), Value("D3")},
                              {Value(1), led, o603, Value(), Value("D4")},
                              {Value(2), led, Value("O805"), Value(1), Value("D9")},
                              // Not continuations: another number, a quantity, another decal.
                              {Value(3), led, Value("O805"), Value(), Value("D10")},
                              {Value(3), led, Value("O805"), Value(1), Value("D11")},
                              {Value(3), led, o603, Value(), Value("D12")},
                              // The number as text, as the text format of Create BOM's report keeps it.
                              {Value("4"), led, Value("O402"), Value("2"), Value("D13")},
                              {Value("4"), led, Value("O402"), Value(), Value("D14")}});
    const auto rows = readBomSheet(ws, BomSheetEnd::FilledRunFromA1);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1].row, 3u);
    EXPECT_EQ(rows[1].quantity, Value(4));
    EXPECT_EQ(rows[1].designatorText, "D1,D2,D3,D4");
    EXPECT_EQ(rows[1].designators, (Pieces{"D1", "D2", "D3", "D4"}));
    EXPECT_EQ(rows[1].sheetRows, 3u);
    EXPECT_EQ(rows[2].row, 6u);
    EXPECT_EQ(rows[2].sheetRows, 1u);
    EXPECT_EQ(rows[3].designatorText, "D10");
    EXPECT_EQ(rows[4].designatorText, "D11");
    EXPECT_EQ(rows[5].designatorText, "D12");
    EXPECT_EQ(rows[6].designatorText, "D13,D14");
    EXPECT_EQ(rows[6].sheetRows, 2u);
    EXPECT_EQ(rows[0].sheetRows, 1u) << "a class row is no group";
}

// A cell inside a merge shows the merge's top-left value, as a spreadsheet shows it: a value
// merged over two kinds' rows counts for both; a kind laid out as the Special BOM lays it (number,
// value, decal and quantity merged over its rows) is one group; a merged A ends the table with it.
TEST(BomSheet, MergedCellsReadAsTheirTopLeftCell) {
    auto ws = bomSheet({{Value("No.")},
                        {Value(1), Value("10K"), Value("0603"), Value(1), Value("R1")},
                        {Value(2), Value(), Value("0805"), Value(1), Value("R2")},
                        {Value(3), Value("LED"), Value("O603"), Value(3), Value("D1,D2")},
                        {Value(), Value(), Value(), Value(), Value("D3")}});
    ws.storeMerge(*parseRange("B2:B3"));
    for (const char* m : {"A4:A5", "B4:B5", "C4:C5", "D4:D5"})
        ws.storeMerge(*parseRange(m));
    for (const BomSheetEnd end : {BomSheetEnd::FilledRunFromA1, BomSheetEnd::LastFilledInA}) {
        const auto rows = readBomSheet(ws, end);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].value, Value("10K"));
        EXPECT_EQ(rows[1].decal, Value("0805"));
        EXPECT_EQ(rows[2].designators, (Pieces{"D1", "D2", "D3"}));
        EXPECT_EQ(rows[2].sheetRows, 2u);
    }
    ws.storeValue(5, 4, Value(1)); // a quantity of its own makes the lower row a kind of its own
    const auto rows = readBomSheet(ws, BomSheetEnd::LastFilledInA);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].value, Value("LED"));
    EXPECT_EQ(rows[3].designators, Pieces{"D3"});
}

// The end rules differ on a gap in column A, and on an empty A2.
TEST(BomSheet, WhereTheTableEnds) {
    struct Case {
        const char* what;
        std::vector<std::vector<Value>> rows;
        std::size_t run, lastFilled;
    };
    const Value x("x");
    const Case cases[] = {
        {"unbroken", {{x}, {x}, {x}, {x}}, 3, 3},
        {"a gap in A", {{x}, {x}, {x}, {}, {x}, {x}}, 2, 5},
        {"empty A2", {{x}, {}, {x}}, 0, 2},
        {"heading only", {{x}}, 0, 0},
        {"blank sheet", {}, 0, 0},
        {"E beyond A", {{x}, {x, x, x, x, x}, {Value(), x, x, x, x}}, 1, 1},
    };
    for (const auto& c : cases) {
        const auto ws = bomSheet(c.rows);
        EXPECT_EQ(readBomSheet(ws, BomSheetEnd::FilledRunFromA1).size(), c.run) << c.what;
        EXPECT_EQ(readBomSheet(ws, BomSheetEnd::LastFilledInA).size(), c.lastFilled) << c.what;
    }
}

} // namespace
} // namespace tw
