// The three Compare sources: the design block from a netlist or a PADS design, the BOM block from
// the BOM sheet, and what happens when something they need is missing.

#include "common/errors.h"
#include "compare/compare.h"
#include "compare/compare_test_support.h"
#include "hosts/pads/pads_hosts.h"
#include "routing/routing.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using compare::kBomColumn;
using compare::kDesignColumn;
using Rows = std::vector<std::string>;

const std::string kData = TALLOWIN_TEST_DATA;

// The message a routine stopped with, or "" when it ran to its end.
std::string stopMessage(void (*routine)(Context&), Context& ctx) {
    try {
        routine(ctx);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

struct NetlistCompare : test::CompareHarness {
    test::ScratchDir dir;
    void netlist(const std::string& bytes) {
        dialogs.answer(question::kNetlist, dir.write("d.net", bytes).string());
    }
};

TEST(CompareProtel99se, EntriesAreFoundByTheirStructure) {
    const Rows two = {"C1|0603|100nF", "R1|0805|10K"};
    struct Case {
        const char* name;
        std::string bytes;
        Rows design;
    };
    const Case cases[] = {
        {"eight-line entries",
         "[\r\nC1\r\n0603\r\n100nF\r\n\r\n\r\n\r\n]\r\n[\r\nR1\r\n0805\r\n10K\r\n\r\n\r\n\r\n]\r\n", two},
        {"seven-line entries", "[\nC1\n0603\n100nF\n\n\n]\n[\nR1\n0805\n10K\n\n\n]\n", two},
        {"a blank line first", "\n[\nC1\n0603\n100nF\n\n\n\n]\n[\nR1\n0805\n10K\n\n\n\n]\n", two},
        {"a header first", "Netlist by Altium\n[\nC1\n0603\n100nF\n]\n[\nR1\n0805\n10K\n]\n", two},
        {"nets end the entries",
         "[\nC1\n0603\n100nF\n]\n(\nGND\nC1-1\n)\n[\nX9\nX\nX\n]\n",
         {"C1|0603|100nF"}},
        {"an entry cut short", "[\nC1\n0603\n100nF\n]\n[\nR1\n", {"C1|0603|100nF", "R1||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetlistCompare h;
        h.bomRow(2, "100nF", "0603", "C1");
        h.netlist(c.bytes);
        CompareProtel99se(h.ctx);
        Rows placed;
        for (const auto& row : test::blockRows(h.compareSheet(), kDesignColumn))
            if (row != "||")
                placed.push_back(row);
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, c.design);
    }
}

TEST(CompareProtel99se, BomRowsOnePerDesignatorAsTheyStand) {
    struct Case {
        const char* name;
        std::string designators;
        Rows bom;
    };
    const Case cases[] = {
        {"three designators", "C1,C2,C5", {"C1|0603|100nF", "C2|0603|100nF", "C5|0603|100nF"}},
        {"space after the comma kept", "C1, C2", {"C1|0603|100nF", " C2|0603|100nF"}},
        {"empty piece between commas", "C1,,C3", {"C1|0603|100nF", "|0603|100nF", "C3|0603|100nF"}},
        {"a trailing comma gives an empty piece", "C1,", {"C1|0603|100nF", "|0603|100nF"}},
        {"empty designator cell", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetlistCompare h;
        h.bomRow(2, "100nF", "0603", c.designators);
        h.netlist("[\nX1\nX\nX\n]\n");
        CompareProtel99se(h.ctx);
        EXPECT_EQ(test::blockRows(h.compareSheet(), kBomColumn), c.bom);
    }
}

TEST(CompareProtel99se, BomSheetReadToTheLastFilledCellOfA) {
    NetlistCompare h;
    h.bomRow(2, "", "", ""); // a class row: no designators
    h.bomRow(3, "10K", "0805", "R1,R2");
    h.bomRow(4, "100nF", "0603", "C1");
    h.bomSheet().setValue(5, 5, Value("X1")); // below the last filled A: not read
    h.netlist("[\nR1\n0805\n10K\n]\n[\nR2\n0805\n10K\n]\n[\nC1\n0603\n100nF\n]\n");
    CompareProtel99se(h.ctx);
    EXPECT_EQ(test::blockRows(h.compareSheet(), kBomColumn),
              (Rows{"R1|0805|10K", "R2|0805|10K", "C1|0603|100nF"}));
    EXPECT_EQ(test::markedCells(h.compareSheet()), "");
    EXPECT_EQ(h.dialogs.messages(), Rows{"对比结束!!!"});
    ASSERT_TRUE(h.state.BomTable.isArray());
    EXPECT_EQ(h.state.BomTable.table().rows(), 3u) << "BomTable holds A2:E of the BOM sheet";
    EXPECT_EQ(h.state.BomTable.table()(2, 5), Value("R1,R2"));
}

TEST(CompareProtel99se, TheDialogueAsksForTheNetlist) {
    NetlistCompare h;
    h.bomRow(2, "10K", "0805", "R1");
    h.netlist("[\nR1\n0805\n10K\n]\n");
    CompareProtel99se(h.ctx);
    const auto& asked = h.dialogs.shown().front();
    EXPECT_EQ(asked.id, question::kNetlist);
    EXPECT_EQ(asked.text, "请选择Protel99se或者Altium Designer的net文件");
}

TEST(CompareSources, TheBomSheetAndTheOthersStayAsTheyWere) {
    NetlistCompare h;
    h.bomRow(2, "10K", "0805", "R1");
    h.book().sheet(3).setValue(1, 1, Value("kept"));
    h.compareSheet().setValue(30, 10, Value("old"));
    h.compareSheet().cell(5, 2).setFill(compare::kMismatch);
    const Table bomBefore = h.bomSheet().range("A1:E2").values();
    h.netlist("[\nR1\n0805\n10K\n]\n");
    CompareProtel99se(h.ctx);
    EXPECT_EQ(h.bomSheet().range("A1:E2").values(), bomBefore);
    EXPECT_EQ(h.book().sheet(3).value(1, 1), Value("kept"));
    EXPECT_EQ(h.compareSheet().name(), "Compare");
    EXPECT_TRUE(h.compareSheet().value(30, 10).isEmpty()) << "the sheet's old cells are deleted";
    EXPECT_EQ(test::markedCells(h.compareSheet()), "");
    EXPECT_EQ(h.book().activeIndex(), 2u) << "the Compare sheet is shown";
}

TEST(CompareSources, AOneSheetWorkbookGetsItsSecondSheet) {
    struct OneSheet : test::CompareHarness {
        OneSheet() : CompareHarness(1) {}
    } h;
    test::ScratchDir dir;
    h.bomRow(2, "10K", "0805", "R1");
    h.dialogs.answer(question::kNetlist, dir.write("d.net", "[\nR1\n0805\n10K\n]\n").string());
    CompareProtel99se(h.ctx);
    ASSERT_EQ(h.book().sheetCount(), 2u);
    EXPECT_EQ(h.book().sheet(1).value(2, component_column::kDesignator), Value("R1"));
    EXPECT_EQ(h.book().sheet(2).name(), "Compare");
    EXPECT_EQ(test::blockRows(h.book().sheet(2), kDesignColumn), Rows{"R1|0805|10K"});
}

struct PadsCompare : test::CompareHarness {
    pads::PadsHosts& pads;
    PadsCompare() : CompareHarness(3, Workspace::Pads::With), pads(*workspace.pads()) {}
    void open(pads::PadsApp& app, const std::string& file) {
        app.start();
        app.open(kData + "/" + file);
    }
};

// Damaged bytes replaced in the design would show as differences: the run names their lines.
TEST(ComparePads, DamagedLinesOfTheDesignAreNamed) {
    PadsCompare h;
    h.bomRow(2, "10K", "R0603", "R1");
    h.open(h.pads.layout, "pads_layout_utf8_with_one_stray_byte.asc");
    CompareLayout(h.ctx);
    const auto messages = h.dialogs.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "pads_layout_utf8_with_one_stray_byte.asc:\n"
                                "bytes that are not UTF-8 replaced by \"\xEF\xBF\xBD\" on line 26");
}

TEST(ComparePads, DesignRowsFromTheOpenDesign) {
    struct Case {
        const char* name;
        pads::PadsApp pads::PadsHosts::*app;
        void (*routine)(Context&);
        const char* file;
        Rows design;
    };
    const Case cases[] = {
        {"board",
         &pads::PadsHosts::layout,
         CompareLayout,
         "pads_layout_top_and_bottom_at_x12_5.asc",
         {"R1|R0603|10K", "R2|R0603|", "R3|R0603|"}},
        {"schematic",
         &pads::PadsHosts::logic,
         CompareLogic,
         "pads_logic_gates_and_values.txt",
         {"U1|SO8|LM358", "R1|0603|", "C1|0402|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadsCompare h;
        h.bomRow(2, "10K", "R0603", "R1");
        h.open(h.pads.*c.app, c.file);
        c.routine(h.ctx);
        Rows design = test::blockRows(h.compareSheet(), kDesignColumn);
        Rows expected = c.design;
        std::sort(design.begin(), design.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(design, expected);
        EXPECT_EQ(h.state.PartCount, Value(c.design.size()));
        EXPECT_EQ(h.state.CurRow, static_cast<long long>(c.design.size() + 1));
    }
}

TEST(ComparePads, TheHostsAreCheckedBeforeAnythingChanges) {
    struct Case {
        const char* name;
        void (*routine)(Context&);
        void (*setUp)(PadsCompare&);
        std::string message;
    };
    const Case cases[] = {
        {"Excel not running", CompareLayout, [](PadsCompare& h) { h.excel.quit(); },
         "Excel没有运行,请先打开要对比的BOM工作簿!!!"},
        {"no workbook", CompareProtel99se, [](PadsCompare& h) { h.excel.closeWorkbook(1); },
         "Excel中没有打开的工作簿,请先打开要对比的BOM工作簿!!!"},
        {"PADS Layout not running", CompareLayout, [](PadsCompare&) {},
         "PADS Layout没有运行,请先打开要对比的设计!!!"},
        {"PADS Logic not running", CompareLogic,
         [](PadsCompare& h) { h.open(h.pads.layout, "compare_board.asc"); },
         "PADS Logic没有运行,请先打开要对比的设计!!!"},
        {"PADS Logic without a design", CompareLogic, [](PadsCompare& h) { h.pads.logic.start(); },
         "PADS Logic中没有打开的设计,请先打开要对比的设计!!!"},
        {"a sheet elsewhere named Compare", CompareLayout,
         [](PadsCompare& h) {
             h.book().renameSheet(3, "Compare");
             h.open(h.pads.layout, "compare_board.asc");
         },
         "Book1: 第3张工作表已叫\"Compare\",对比结果要写在第2张工作表!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadsCompare h;
        h.bomRow(2, "10K", "O805", "R1");
        h.compareSheet().setValue(2, kBomColumn, Value("untouched"));
        c.setUp(h);
        EXPECT_EQ(stopMessage(c.routine, h.ctx), c.message);
        if (h.excel.activeWorkbook()) {
            EXPECT_EQ(h.compareSheet().name(), "Sheet2");
            EXPECT_EQ(h.compareSheet().value(2, kBomColumn), Value("untouched"));
        }
    }
}

TEST(ComparePads, ADesignWithoutPartsLeavesTheSheetNamedAndEmpty) {
    PadsCompare h;
    h.bomRow(2, "10K", "O805", "R1");
    h.compareSheet().setValue(2, kBomColumn, Value("old"));
    h.open(h.pads.layout, "pads_layout_without_parts.asc");
    EXPECT_EQ(stopMessage(CompareLayout, h.ctx), "pads_layout_without_parts.asc\n  No Components !!!");
    EXPECT_EQ(h.compareSheet().name(), "Compare");
    EXPECT_TRUE(h.compareSheet().value(2, kBomColumn).isEmpty());
}

TEST(CompareProtel99se, ANetlistThatCannotBeReadIsNamed) {
    NetlistCompare h;
    h.bomRow(2, "10K", "O805", "R1");
    const auto missing = h.dir.file("gone.net");
    h.dialogs.answer(question::kNetlist, missing.string());
    const std::string message = stopMessage(CompareProtel99se, h.ctx);
    EXPECT_NE(message.find("gone.net"), std::string::npos) << message;
    EXPECT_EQ(h.compareSheet().name(), "Compare");
    EXPECT_TRUE(h.compareSheet().value(2, kBomColumn).isEmpty());
}

// Nets only, or no entry naming a part: no netlist of the format, nothing to line up.
TEST(CompareProtel99se, AFileWithoutComponentEntriesStops) {
    for (const std::string bytes : {"(\nGND\nC1-1\n)\n", "[\n\n\n\n]\n", "x"}) {
        NetlistCompare h;
        h.bomRow(2, "10K", "O805", "R1");
        h.netlist(bytes);
        EXPECT_EQ(stopMessage(CompareProtel99se, h.ctx),
                  "no components found in " + h.dir.file("d.net").string() + " as a Protel 99se netlist");
        EXPECT_TRUE(h.compareSheet().value(2, kBomColumn).isEmpty());
    }
}

// Every designator of either side gets a row: a comparison that would pass the sheet's last row
// stops before anything is written, naming what it needs and what the sheet has.
TEST(CompareProtel99se, AResultPastTheSheetsLastRowStopsBeforeTheWork) {
    std::string designators, netlist;
    for (int i = 1; i <= 600000; ++i)
        designators += (i > 1 ? ",R" : "R") + std::to_string(i);
    for (int i = 1; i <= 500000; ++i)
        netlist += "[\nC" + std::to_string(i) + "\n0603\n1n\n]\n";
    NetlistCompare h;
    h.bomRow(2, "10K", "0603", designators);
    h.netlist(netlist);
    EXPECT_EQ(
        stopMessage(CompareProtel99se, h.ctx),
        "the comparison would take 1100000 rows below its heading, more than the 1048575 the sheet has; "
        "nothing compared");
    EXPECT_TRUE(h.compareSheet().value(2, kBomColumn).isEmpty());
    EXPECT_TRUE(h.compareSheet().value(2, kDesignColumn).isEmpty());
}

TEST(CompareProtel99se, ACancelledDialogueLeavesTheSheetNamedAndEmpty) {
    NetlistCompare h;
    h.bomRow(2, "10K", "O805", "R1");
    h.compareSheet().setValue(2, kBomColumn, Value("old"));
    EXPECT_THROW(CompareProtel99se(h.ctx), Cancelled);
    EXPECT_EQ(h.compareSheet().name(), "Compare");
    EXPECT_TRUE(h.compareSheet().value(2, kBomColumn).isEmpty());
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST(CompareProtel99se, RowsPastSixteenBitsAndLinesPastTheOld65536AreCompared) {
    constexpr std::size_t kParts = 40000; // 320,000 netlist lines, rows past 32,767
    NetlistCompare h;
    sheet::Worksheet& bom = h.bomSheet();
    bom.range(1, 1, kParts + 1, 5).setNumberFormat("@");
    std::string net;
    for (std::size_t i = 1; i <= kParts; ++i) {
        const std::string name = "R" + std::to_string(i);
        bom.setValue(i + 1, component_column::kNumber, Value(i));
        bom.setValue(i + 1, component_column::kValue, Value("10K"));
        bom.setValue(i + 1, component_column::kDecal, Value("0805"));
        bom.setValue(i + 1, component_column::kDesignator, Value(name));
        net += "[\n" + name + "\n0805\n" + (i == kParts ? "4K7" : "10K") + "\n\n\n\n]\n";
    }
    h.netlist(net);
    CompareProtel99se(h.ctx);
    EXPECT_EQ(test::markedCells(h.compareSheet()),
              "D" + std::to_string(kParts + 1) + " H" + std::to_string(kParts + 1));
    EXPECT_EQ(h.compareSheet().value(kParts + 1, compare::kNumberColumn), Value(std::to_string(kParts)));
}

TEST(CompareRouting, EachSourceTextReachesItsSource) {
    for (const char* software : {"Layout", "Logic", "Protel99se"}) {
        test::Harness h;
        h.ctx.software = software;
        EXPECT_EQ(press(h.ctx, Button::Compare), Status::Stopped) << software;
        EXPECT_EQ(h.dialogs.messages(), Rows{"Excel没有运行,请先打开要对比的BOM工作簿!!!"}) << software;
        EXPECT_FALSE(h.excel.running()) << "Compare never starts the sheet host";
    }
}

} // namespace
} // namespace tw
