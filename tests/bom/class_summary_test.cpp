#include "bom/bom_build.h"
#include "bom/bom_report.h"
#include "bom/grouping.h"

#include "bom/cells_text.h"
#include "common/a1.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "layouts/bom_sheet.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace tw {
namespace {

struct PartRow {
    std::string value, decal, qty, designator;
};

Table workTable(const std::vector<PartRow>& rows) {
    Table t(rows.size(), 8);
    for (std::size_t r = 1; r <= rows.size(); ++r) {
        t(r, 1) = Value(std::to_string(r));
        t(r, 2) = Value(rows[r - 1].value);
        t(r, 3) = Value(rows[r - 1].decal);
        t(r, 4) = Value(rows[r - 1].qty);
        t(r, 5) = Value(rows[r - 1].designator);
    }
    return t;
}

// A reader's workbook with the report titles on sheet 1, ready for LeiChuli.
class ClassSummary : public ::testing::Test {
protected:
    void SetUp() override {
        h.ctx.readerBook = &h.excel.addWorkbook();
        bom::writeReportTitles(sheet());
        h.state.ClassDict = std::make_shared<Dictionary>();
        h.state.TotalQty = Value(0);
    }
    sheet::Worksheet& sheet() { return h.ctx.readerBook->sheet(1); }
    std::string row(std::size_t r) { return test::cellsText(sheet().range(r, 1, r, 5).values()); }

    test::Harness h;
};

TEST_F(ClassSummary, CapacitorExampleGroupsByValueAndDecal) {
    h.state.WorkTable = Value(workTable({{"'104", "O603", "1", "C1"},
                                         {"10K", "O603", "1", "R1"},
                                         {"'104", "O603", "1", "C2"},
                                         {"'104", "O805", "1", "C3"}}));
    LeiChuli(h.ctx, "Capacitor", {"*[C][0-9]*"});

    EXPECT_EQ(row(2), R"("Capacitor" _ _ 3 _)");
    EXPECT_EQ(row(3), R"(1 "104" "O603" 2 "C1,C2")");
    EXPECT_EQ(row(4), R"(2 "104" "O805" 1 "C3")");
    EXPECT_TRUE(sheet().value(5, 1).isEmpty());
    EXPECT_TRUE(sheet().format(2, 1).bold);
    EXPECT_TRUE(sheet().format(2, 4).bold);
    EXPECT_FALSE(sheet().format(3, 1).bold);
    for (std::size_t c = 1; c <= 5; ++c)
        EXPECT_EQ(sheet().format(2, c).fill, sheet::rgb(254, 176, 168)) << c;

    // R1 stays for a later class; the apostrophe stays in the groups and in the keys.
    const Table& work = h.state.WorkTable.table();
    EXPECT_EQ(work(2, 5), Value("R1"));
    EXPECT_EQ(work(1, 5), Value(""));
    EXPECT_EQ(h.state.GroupTable.cols(), 2u);
    EXPECT_EQ(h.state.GroupTable(2, 1), Value("'104"));
    EXPECT_EQ(h.state.GroupTable(5, 1), Value("C1,C2"));
    EXPECT_EQ(h.state.GroupTable(4, 1), Value(2));
    EXPECT_EQ(h.state.ClassDict->keys(), (std::vector<std::string>{"'104|O603", "'104|O805"}));
    EXPECT_EQ(h.state.TotalQty, Value(3));

    LeiChuli(h.ctx, "Resister", {"*R[0-9]*"});
    EXPECT_EQ(row(5), R"("Resister" _ _ 1 _)");
    EXPECT_EQ(row(6), R"(1 "10K" "O603" 1 "R1")");
    EXPECT_EQ(h.state.ClassDict->keys(), std::vector<std::string>{"10K|O603"});
}

TEST_F(ClassSummary, ValuesDifferingInCaseMakeTwoGroups) {
    h.state.WorkTable = Value(workTable({{"10k", "O603", "1", "R1"}, {"10K", "O603", "1", "R2"}}));
    LeiChuli(h.ctx, "Resister", {"*R[0-9]*"});
    EXPECT_EQ(row(3), R"(1 "10k" "O603" 1 "R1")");
    EXPECT_EQ(row(4), R"(2 "10K" "O603" 1 "R2")");
}

TEST_F(ClassSummary, BarInsideAValueOrDecalDoesNotJoinGroups) {
    h.state.WorkTable = Value(workTable({{"10K|1%", "O603", "1", "R1"}, {"10K", "1%|O603", "1", "R2"}}));
    LeiChuli(h.ctx, "Resister", {"*R[0-9]*"});
    EXPECT_EQ(row(3), R"(1 "10K|1%" "O603" 1 "R1")");
    EXPECT_EQ(row(4), R"(2 "10K" "1%|O603" 1 "R2")");
    EXPECT_EQ(h.state.GroupTable.cols(), 2u);
}

TEST_F(ClassSummary, LongDesignatorListIsWrittenWhole) {
    std::vector<PartRow> rows;
    std::string joined;
    for (int i = 1; i <= 60; ++i) {
        const std::string d = "C" + std::to_string(10000 + i); // six characters
        rows.push_back({"'104", "O603", "1", d});
        joined += (i > 1 ? "," : "") + d;
    }
    ASSERT_EQ(joined.size(), 419u);
    h.state.WorkTable = Value(workTable(rows));
    LeiChuli(h.ctx, "Capacitor", {"*[C][0-9]*"});
    EXPECT_EQ(sheet().value(3, 5), Value(joined));
    EXPECT_EQ(sheet().value(2, 4), Value(60));
}

TEST(DesignatorPieces, CutAtCommasToFitACell) {
    const std::string fits(kMaxCellText, 'D');
    const std::string head = std::string(kMaxCellText - 3, 'D') + ",D2"; // exactly a cell
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"short", "D1,D2", {"D1,D2"}},
        {"exactly a cell", head, {head}},
        {"one past a cell", head + ",D3", {head, "D3"}},
        {"a comma right after the cell", fits + ",D3", {fits, "D3"}},
        {"one designator longer than a cell", fits + "XY", {fits, "XY"}},
        {"", "", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bom::designatorPieces(c.list), c.pieces) << c.name;
}

// An LED matrix: 5,650 identical parts make a designator list longer than a cell holds.
TEST_F(ClassSummary, GroupLongerThanACellGoesOnInTheRowsBelow) {
    std::vector<PartRow> rows;
    std::string joined;
    for (int i = 1; i <= 5650; ++i) {
        const std::string d = "LED" + std::to_string(i);
        rows.push_back({"RED", "O603", "1", d});
        joined += (i > 1 ? "," : "") + d;
    }
    rows.push_back({"10K", "O603", "1", "R1"});
    ASSERT_GT(joined.size(), kMaxCellText);
    h.state.WorkTable = Value(workTable(rows));
    LeiChuli(h.ctx, "Diode", {"*LED[0-9]*"});
    LeiChuli(h.ctx, "Resister", {"*R[0-9]*"});
    LeiChuli(h.ctx, "Total:", {});

    EXPECT_EQ(row(2), R"("Diode" _ _ 5650 _)");
    const std::string first = sheet().value(3, 5).text();
    const std::string second = sheet().value(4, 5).text();
    EXPECT_EQ(row(3), R"(1 "RED" "O603" 5650 ")" + first + "\"");
    EXPECT_EQ(row(4), R"(1 "RED" "O603" _ ")" + second + "\"");
    EXPECT_LE(first.size(), kMaxCellText);
    EXPECT_EQ(first + "," + second, joined);
    EXPECT_EQ(row(5), R"("Resister" _ _ 1 _)");
    EXPECT_EQ(row(7), R"("Total:" _ _ 5651 _)");
    EXPECT_EQ(
        h.dialogs.messages(),
        std::vector<std::string>{"BOM Report: the designators of Diode group 1 (RED, O603) do not fit one "
                                 "cell; they go on in the rows below it"});

    // The commands that start from a BOM sheet read the two rows as one group.
    const auto read = readBomSheet(sheet(), BomSheetEnd::LastFilledInA);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[1].designatorText, joined);
    EXPECT_EQ(read[1].designators.size(), 5650u);

    test::ScratchDir dir;
    const auto file = dir.file("matrix.xlsx");
    sheet::saveXlsx(*h.ctx.readerBook, file);
    EXPECT_EQ(sheet::openXlsx(file)->sheet(1).value(4, 5), Value(second));
}

TEST_F(ClassSummary, QuantitiesZeroOrNotNumbers) {
    h.state.WorkTable = Value(workTable({{"1K", "O603", "0", "R1"},
                                         {"1K", "O603", "", "R2"},
                                         {"'104", "O603", "x", "C1"},
                                         {"'104", "O603", "2", "C2"},
                                         {"'104", "O603", "1.5pcs", "C3"}}));
    // Every part has quantity 0: nothing is written, but the parts are taken.
    LeiChuli(h.ctx, "Resister", {"*R[0-9]*"});
    EXPECT_TRUE(sheet().value(2, 1).isEmpty());
    EXPECT_EQ(h.state.WorkTable.table()(1, 5), Value(""));
    EXPECT_EQ(h.state.WorkTable.table()(2, 5), Value(""));
    LeiChuli(h.ctx, "Unknow", {"?*"});
    // The non-numeric quantity counts 0 for the class as for the group.
    EXPECT_EQ(row(2), R"("Unknow" _ _ 3.5 _)");
    EXPECT_EQ(row(3), R"(1 "104" "O603" 3.5 "C1,C2,C3")");
    LeiChuli(h.ctx, "Total:", {});
    EXPECT_EQ(row(4), R"("Total:" _ _ 3.5 _)");
    EXPECT_TRUE(sheet().value(5, 1).isEmpty());
}

TEST_F(ClassSummary, WholeClassificationWithTotal) {
    h.state.BomTable = Value(workTable({{"'104", "O603", "1", "C1"},
                                        {"10K", "O603", "1", "R1"},
                                        {"LM358", "SO8", "1", "U1"},
                                        {"X", "HC49", "1", "X1"},
                                        {"10K", "O603", "1", "R2"},
                                        {"NC", "", "1", ""}}));
    h.state.PartCount = Value(6);
    分类统计(h.ctx);
    const std::vector<std::pair<std::size_t, Value>> classRows = {
        {2, "Chip"}, {4, "Resister"}, {6, "Capacitor"}, {8, "Unknow"}, {10, "Total:"}};
    for (const auto& [r, name] : classRows)
        EXPECT_EQ(sheet().value(r, 1), name) << r;
    EXPECT_EQ(row(5), R"(1 "10K" "O603" 2 "R1,R2")"); // numbers also inside the text format
    EXPECT_EQ(sheet().value(10, 4), Value(5));        // "Unknow" counted, the empty designator not
    EXPECT_TRUE(sheet().value(11, 1).isEmpty());
    EXPECT_EQ(h.state.TotalQty, Value(5));
    EXPECT_FALSE(h.state.ClassDict);
    EXPECT_TRUE(h.excel.displayAlerts);
    EXPECT_EQ(row(1), R"("No" "Value" "Decal" "QTY" "Name")");
    EXPECT_EQ(sheet().format(1, 1).fill, sheet::rgb(32, 197, 251));
    // The text block of the classification: PartCount rows by RefDesColumns + 4 columns; the
    // numbers in it take the general format, so a number typed over one stays a number.
    EXPECT_TRUE(sheet().format(6, 3).isText());
    EXPECT_FALSE(sheet().format(7, 4).isText());
    EXPECT_FALSE(sheet().format(6, 5).isText());
    for (const auto& [r, c] :
         std::initializer_list<std::pair<std::size_t, std::size_t>>{{6, 4}, {5, 1}, {5, 4}})
        EXPECT_FALSE(sheet().format(r, c).isText()) << r << "," << c;
}

TEST_F(ClassSummary, PrefixRoundsInOrder) {
    h.state.BomTable = Value(workTable({{"A", "", "1", "3R1"},
                                        {"B", "", "1", "1U1"},
                                        {"C", "", "1", "U9"},
                                        {"D", "", "1", "4C1"},
                                        {"E", "", "1", "12U1"},
                                        {"F", "", "1", "012U1"}}));
    h.state.PartCount = Value(6);
    for (const std::int16_t mode : std::initializer_list<std::int16_t>{3, 12}) {
        SCOPED_TRACE(mode);
        sheet().deleteShiftUp(*parseRange("A2:E100"));
        h.state.PrefixMode = mode;
        分类统计(h.ctx);
        // 4C1 only falls to a round of its own; 12U1 to round 12, not round 1; 012U1 to none.
        const std::vector<std::string> want =
            mode == 3 ? std::vector<std::string>{"Chip", "Chip-1", "Resister-3", "Unknow", "Total:"}
                      : std::vector<std::string>{"Chip",    "Chip-1", "Resister-3", "Capacitor-4",
                                                 "Chip-12", "Unknow", "Total:"};
        std::vector<std::string> got;
        for (std::size_t r = 2; !sheet().value(r, 1).isEmpty(); ++r)
            if (sheet().format(r, 1).bold)
                got.push_back(sheet().value(r, 1).toText());
        EXPECT_EQ(got, want);
    }
}

} // namespace
} // namespace tw
