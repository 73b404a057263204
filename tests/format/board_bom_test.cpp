// The board BOM: the class rules, the three sheets, the split by layer and by mount type,
// the removal of the class heading rows, the mirror rule; on a small board, on tables built for a
// case, and on the real exports.

#include "../hosts/pads/pads_samples.h"
#include "bom/value_rules.h"
#include "common/errors.h"
#include "format/format_bom.h"
#include "format/layout_classes.h"
#include "format/section_report.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/placement_report.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace tw {
namespace {

const std::string kMixedBoard =
    std::string(TALLOWIN_TEST_DATA) + "/pads_layout_smd_and_dip_on_both_sides.asc";
const std::string kX12Board = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_top_and_bottom_at_x12_5.asc";

struct BoardRun {
    test::Harness h;
    pads::PadsHosts pads;

    explicit BoardRun(const std::string& board) {
        h.ctx.pads = &pads;
        pads.layout.start();
        pads.layout.open(board);
    }
    void run(const char* byLayer, const char* keepPartType) {
        h.dialogs.answer(question::kSplitByLayer, byLayer);
        h.dialogs.answer(question::kKeepPartType, keepPartType);
        LayoutFormatBOM(h.ctx);
    }
    sheet::Workbook& book() { return *h.excel.activeWorkbook(); }
    sheet::Worksheet& sheet(const char* name) { return book().sheet(name); }
};

// Cells A..E of each row, joined by "|", down to the last filled row of A.
std::vector<std::string> reportRows(const sheet::Worksheet& ws) {
    std::vector<std::string> out;
    for (std::size_t r = 1; r <= ws.lastFilledRow(1); ++r) {
        std::string line;
        for (std::size_t c = 1; c <= 5; ++c)
            line += (c > 1 ? "|" : "") + ws.value(r, c).toText();
        out.push_back(line);
    }
    return out;
}

std::string c1Value() {
    return bom::normaliseValue("0.1uF", "C1").value_or("0.1uF").substr(1);
}

TEST(LayoutClasses, DesignatorsAndTheirClasses) {
    const std::map<std::string, std::string> cases = {
        {"r5", "Resister"},
        {"C12", "Capacitor"},
        {"E3", "Capacitor"},
        {"BC1", "Capacitor"},
        {"C", ""},
        {"CX", ""},
        {"CN2", "Connector"},
        {"CON1", "Connector"},
        {"CARD1", "Jack"},
        {"USB1", "Jack"},
        {"MINI2", "Jack"},
        {"U7", "Chip"},
        {"IC3", "Chip"},
        {"UA", ""},
        {"F2", "Fuse"},
        {"FB2", "FB"},
        {"D1", "Diode"},
        {"Z4", "Diode"},
        {"ZD2", "Diode"},
        {"LED9", "Diode"},
        {"L3", "Inductance"},
        {"J1", "Connector"},
        {"JP1", "Jumper"},
        {"TP8", "Test"},
        {"T1", ""},
        {"ANT1", "Antenna"},
        {"S3", "Switch"},
        {"SW1", "Switch"},
        {"B2", "SMT-MARK"},
        {"Q1", "Triode"},
        {"Y1", "Crystal"},
        {"", ""},
    };
    for (const auto& [designator, cls] : cases)
        EXPECT_EQ(format::layoutClass(designator), cls) << designator;
}

TEST(LayoutClasses, EveryClassARuleGivesHasItsPlaceInTheReport) {
    for (const auto& rule : format::kLayoutClassRules)
        EXPECT_NE(std::find(format::kLayoutClassOrder.begin(), format::kLayoutClassOrder.end(), rule.name),
                  format::kLayoutClassOrder.end())
            << rule.name;
    EXPECT_EQ(format::kLayoutClassOrder.back(), format::kUnknownLayoutClass);
}

TEST(BoardBom, SplitByLayerWithHeadingsOnBothSides) {
    BoardRun run(kMixedBoard);
    run.run("yes", "yes");
    const std::vector<std::string> want = {
        "No.|Value|Decal|Qty|Name",
        "Top layer:|||7|",
        "Chip|||1|",
        "1|NC|DIP8|1|U1",
        "Resister|||2|",
        "2|10K|O603|2|R1,R2",
        "Capacitor|||1|",
        "3|" + c1Value() + "|O805|1|C1",
        "Unknow|||3|",
        "4|1K|O603|1|X1",
        "5|10K-1%|O603|1|A1",
        "6|10K|1%-O603|1|A2",
        "Bottom layer:|||2|",
        "Resister|||1|",
        "7|10K|O603|1|R3",
        "Connector|||1|",
        "8|CONN|DIP8|1|J1",
        "Total:|||9|",
    };
    EXPECT_EQ(reportRows(run.sheet("BOM Report")), want);
}

TEST(BoardBom, SplitByMountTypeWithHeadings) {
    BoardRun run(kMixedBoard);
    run.run("no", "yes");
    const std::vector<std::string> want = {
        "No.|Value|Decal|Qty|Name",
        "SMT Part:|||7|",
        "Resister|||3|",
        "1|10K|O603|3|R1,R2,R3",
        "Capacitor|||1|",
        "2|" + c1Value() + "|O805|1|C1",
        "Unknow|||3|",
        "3|1K|O603|1|X1",
        "4|10K-1%|O603|1|A1",
        "5|10K|1%-O603|1|A2",
        "DIP Part:|||2|",
        "Chip|||1|",
        "6|NC|DIP8|1|U1",
        "Connector|||1|",
        "7|CONN|DIP8|1|J1",
        "Total:|||9|",
    };
    EXPECT_EQ(reportRows(run.sheet("BOM Report")), want);
}

TEST(BoardBom, HeadingRemovalKeepsSectionGroupAndTotalRows) {
    struct Case {
        const char* byLayer;
        std::vector<std::string> firstColumn;
    };
    const Case cases[] = {
        {"yes", {"No.", "Top layer:", "1", "2", "3", "4", "5", "6", "Bottom layer:", "7", "8", "Total:"}},
        {"no", {"No.", "SMT Part:", "1", "2", "3", "4", "5", "DIP Part:", "6", "7", "Total:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byLayer);
        BoardRun run(kMixedBoard);
        run.run(c.byLayer, "no");
        sheet::Worksheet& ws = run.sheet("BOM Report");
        std::vector<std::string> first;
        for (const auto& row : reportRows(ws))
            first.push_back(row.substr(0, row.find('|')));
        EXPECT_EQ(first, c.firstColumn);
        for (std::size_t r = 1; r <= ws.lastFilledRow(1); ++r)
            EXPECT_NE(ws.format(r, 5).fill, format::kClassFill) << r;
        EXPECT_EQ(ws.format(2, 1).fill, format::kSectionFill);
        EXPECT_EQ(ws.format(ws.lastFilledRow(1), 1).fill, format::kTotalFill);
        EXPECT_EQ(ws.format(3, 5).top, sheet::Line::Thin) << "the borders reach the rows that stay";
        EXPECT_EQ(run.h.state.KeepPartType, Value("NO"));
    }
}

TEST(BoardBom, ListAndChangeReports) {
    BoardRun run(kMixedBoard);
    run.run("yes", "yes");
    sheet::Workbook& book = run.book();
    ASSERT_EQ(book.sheetCount(), 3u);
    EXPECT_EQ(book.sheet(1).name(), "BOM Report");
    EXPECT_EQ(book.sheet(2).name(), "List Report");
    EXPECT_EQ(book.sheet(3).name(), "Change Report");
    sheet::Worksheet& list = book.sheet(2);
    sheet::Worksheet& change = book.sheet(3);
    const std::vector<std::string> titles = {"No.",       "Value", "PartDecal", "Qty",     "RefDes",
                                             "Part Type", "Pins",  "layer",     "Orient.", "X",
                                             "Y",         "SMD",   "Glued"};
    for (std::size_t c = 1; c <= titles.size(); ++c) {
        EXPECT_EQ(list.value(1, c), Value(titles[c - 1]));
        EXPECT_EQ(change.value(1, c), Value(titles[c - 1]));
    }
    EXPECT_TRUE(list.value(1, 14).isEmpty());
    EXPECT_EQ(change.value(1, 14), Value("V-Change"));
    EXPECT_EQ(change.value(1, 15), Value("D-Change"));
    EXPECT_EQ(change.format(1, 15).fill, sheet::rgb(254, 160, 144));
    EXPECT_EQ(change.format(1, 15).fontSize, 15);
    EXPECT_EQ(list.autoFilter(), parseRange("A1:M10"));
    EXPECT_EQ(change.autoFilter(), parseRange("A1:O10"));
    struct Row {
        std::size_t row;
        const char* listDecal;
        const char* changeDecal;
        const char* dChange;
        const char* cls;
        const char* smd;
    };
    const Row rows[] = {
        {2, "R0603", "O603", "Yes", "Resister", "Yes"},
        {5, "C0805", "O805", "Yes", "Capacitor", "Yes"},
        {6, "DIP8", "DIP8", "", "Chip", "No"},
        {8, "R0603", "O603", "Yes", "", "Yes"},
        {9, "O603", "O603", "", "", "Yes"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(list.value(r.row, 3), Value(r.listDecal)) << "the List Report keeps the decal as read";
        EXPECT_EQ(change.value(r.row, 3), Value(r.changeDecal));
        EXPECT_EQ(change.value(r.row, 15).toText(), r.dChange);
        EXPECT_EQ(list.value(r.row, 6).toText(), r.cls);
        EXPECT_EQ(change.value(r.row, 12), Value(r.smd));
    }
    EXPECT_EQ(list.value(6, 2), Value("NC")) << "no Value attribute";
    EXPECT_EQ(change.value(5, 14), Value("Yes")) << "a value rule applied";
    EXPECT_EQ(change.value(2, 14).toText(), "");
    EXPECT_EQ(change.value(2, 1), Value("1")) << "the Change Report is text throughout";
    EXPECT_TRUE(run.h.state.BomTable.isEmpty()) << "released";
    EXPECT_EQ(run.h.state.PartCount, Value(9));
    EXPECT_EQ(run.h.state.CurRow, 10);
    EXPECT_EQ(run.h.state.XlApp, nullptr);
    sheet::Worksheet& report = book.sheet(1);
    EXPECT_EQ(report.autoFilter(), parseRange("A1:E1"));
    EXPECT_EQ(report.format(2, 1).fontSize, 9);
    EXPECT_EQ(report.format(1, 1).fill, format::kReportHeaderFill);
    EXPECT_EQ(report.format(3, 1).fill, format::kClassFill);
    EXPECT_EQ(report.format(3, 5).fill, format::kClassFill);
    EXPECT_FALSE(report.format(4, 1).fill.has_value()) << "group rows have no fill";
}

TEST(BoardBom, MirrorRuleReadsWhatTheReaderLeft) {
    struct Case {
        const char* name;
        Value answer;
        const char* bottom;
    };
    const Case cases[] = {
        {"Yes", Value(kMirrorYes), "-12.5"},
        {"No", Value(kMirrorNo), "12.500"},
        {"the reader's no", Value("no"), "12.500"},
        {"a designator left by Find", Value("R2"), "12.500"},
        {"nothing", Value(), "12.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardRun run(kX12Board);
        run.h.state.MirrorAnswer = c.answer;
        run.run("yes", "yes");
        const sheet::Worksheet& change = run.sheet("Change Report");
        EXPECT_EQ(change.value(2, 10), Value("12.500")) << "a top part is never mirrored";
        EXPECT_EQ(change.value(3, 10), Value(c.bottom));
        EXPECT_EQ(run.h.state.MirrorAnswer, c.answer) << "only read";
        for (const auto& s : run.h.dialogs.shown())
            EXPECT_NE(s.id, question::kMirrorBottom) << "never asked here";
    }
}

TEST(BoardBom, EachRunAsksAgain) {
    BoardRun run(kMixedBoard);
    for (const char* id : {question::kSplitByLayer, question::kKeepPartType}) {
        run.h.dialogs.answer(id, "no");
        run.h.dialogs.answer(id, "yes");
    }
    LayoutFormatBOM(run.h.ctx);
    EXPECT_EQ(run.h.state.SplitByLayer, Value("NO"));
    EXPECT_EQ(run.sheet("BOM Report").value(2, 1), Value("SMT Part:"));
    LayoutFormatBOM(run.h.ctx);
    EXPECT_TRUE(run.h.state.SplitByLayer.isEmpty());
    EXPECT_TRUE(run.h.state.KeepPartType.isEmpty());
    EXPECT_EQ(run.sheet("BOM Report").value(2, 1), Value("Top layer:"));
    EXPECT_EQ(run.h.excel.workbookCount(), 2u) << "a new workbook each run";
}

TEST(BoardBom, NoPartsOrNoDesign) {
    {
        BoardRun run(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_without_parts.asc");
        EXPECT_THROW(run.run("yes", "yes"), Cancelled) << "stopped, the message shown";
        EXPECT_EQ(run.h.dialogs.messages(),
                  std::vector<std::string>{"pads_layout_without_parts.asc\nNo Components Export!!!"});
        EXPECT_EQ(run.h.excel.workbookCount(), 0u);
    }
    test::Harness h;
    pads::PadsHosts pads;
    h.ctx.pads = &pads;
    h.dialogs.answer(question::kDesign, kMixedBoard);
    LayoutFormatBOM(h.ctx);
    EXPECT_TRUE(pads.layout.running()) << "PADS Layout started";
    EXPECT_EQ(h.state.OpenPath, Value(kMixedBoard));
    ASSERT_NE(h.excel.activeWorkbook(), nullptr);
    EXPECT_EQ(h.excel.activeWorkbook()->sheet(1).name(), "BOM Report");
}

// A Change Report's data rows: designator, class, layer, SMD flag; value "10K", decal "O603".
Table changeRows(const std::vector<std::array<const char*, 4>>& parts) {
    Table t(parts.size(), 15);
    for (std::size_t r = 1; r <= parts.size(); ++r) {
        const auto& p = parts[r - 1];
        t(r, 1) = Value(std::to_string(r));
        t(r, 2) = Value("10K");
        t(r, 3) = Value("O603");
        t(r, 4) = Value("1");
        t(r, 5) = Value(p[0]);
        t(r, 6) = Value(p[1]);
        t(r, 8) = Value(p[2]);
        t(r, 12) = Value(p[3]);
    }
    return t;
}

std::vector<std::string> builtRows(const Table& source, const format::SplitParams& split) {
    std::vector<std::string> out;
    for (const auto& row : format::buildSectionReport(source, split)) {
        std::string line;
        for (std::size_t c = 0; c < 5; ++c)
            line += (c > 0 ? "|" : "") + row.cells[c].toText();
        out.push_back(line);
    }
    return out;
}

TEST(SectionReport, SplitsByLayerAndByMountType) {
    struct Case {
        const format::SplitParams* split;
        const char* name;
        std::vector<std::array<const char*, 4>> parts;
        std::vector<std::string> rows; // after the header
    };
    const Case cases[] = {
        {&format::kByLayer,
         "top only",
         {{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Top", "Yes"}},
         {"Top layer:|||2|", "Resister|||2|", "1|10K|O603|2|R1,R2", "Total:|||2|"}},
        {&format::kByLayer,
         "bottom only",
         {{"R1", "Resister", "Bottom", "Yes"}},
         {"Bottom layer:|||1|", "Resister|||1|", "1|10K|O603|1|R1", "Total:|||1|"}},
        {&format::kByLayer,
         "inner layer in the single section: listed, not counted",
         {{"R1", "Resister", "Top", "Yes"},
          {"R2", "Resister", "Inner 3", "Yes"},
          {"R3", "Resister", "Top", "Yes"}},
         {"Top layer:|||2|", "Resister|||3|", "1|10K|O603|2|R1,R3", "2|10K|O603|1|R2", "Total:|||2|"}},
        {&format::kByLayer,
         "inner layer with both sides: left out",
         {{"R1", "Resister", "Top", "Yes"},
          {"R2", "Resister", "Inner 3", "Yes"},
          {"R3", "Resister", "Bottom", "Yes"}},
         {"Top layer:|||1|", "Resister|||1|", "1|10K|O603|1|R1", "Bottom layer:|||1|", "Resister|||1|",
          "2|10K|O603|1|R3", "Total:|||2|"}},
        {&format::kByLayer,
         "empty class under Unknow, serials run on across sections",
         {{"X1", "", "Top", "Yes"}, {"U1", "Chip", "Top", "No"}, {"X2", "", "Bottom", "Yes"}},
         {"Top layer:|||2|", "Chip|||1|", "1|10K|O603|1|U1", "Unknow|||1|", "2|10K|O603|1|X1",
          "Bottom layer:|||1|", "Unknow|||1|", "3|10K|O603|1|X2", "Total:|||3|"}},
        {&format::kByMountType,
         "SMD only",
         {{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Bottom", "Yes"}},
         {"SMD  Part:|||2|", "Resister|||2|", "1|10K|O603|2|R1,R2", "Total:|||2|"}},
        {&format::kByMountType,
         "DIP only",
         {{"J1", "Connector", "Top", "No"}},
         {"DIP  Part:|||1|", "Connector|||1|", "1|10K|O603|1|J1", "Total:|||1|"}},
        {&format::kByMountType,
         "mixed, equal value and decal in two sections",
         {{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Top", "No"}},
         {"SMT Part:|||1|", "Resister|||1|", "1|10K|O603|1|R1", "DIP Part:|||1|", "Resister|||1|",
          "2|10K|O603|1|R2", "Total:|||2|"}},
        {&format::kByMountType,
         "inner-layer parts count in their section",
         {{"R1", "Resister", "Inner 3", "Yes"},
          {"R2", "Resister", "Top", "No"},
          {"R3", "Resister", "Inner 4", "Yes"}},
         {"SMT Part:|||2|", "Resister|||2|", "1|10K|O603|2|R1,R3", "DIP Part:|||1|", "Resister|||1|",
          "2|10K|O603|1|R2", "Total:|||3|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = builtRows(changeRows(c.parts), *c.split);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), "No.|Value|Decal|Qty|Name");
        rows.erase(rows.begin());
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(SectionReport, GroupKeysCompareTheirFieldsNotAJoinedText) {
    Table t = changeRows({{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Top", "Yes"}});
    t(1, 2) = Value("10K-1%");
    t(1, 3) = Value("O603");
    t(2, 2) = Value("10K");
    t(2, 3) = Value("1%-O603");
    const auto rows = builtRows(t, format::kByLayer);
    EXPECT_EQ(rows[3], "1|10K-1%|O603|1|R1");
    EXPECT_EQ(rows[4], "2|10K|1%-O603|1|R2");
}

// An LED matrix: one group whose list is longer than a cell holds goes on in the rows below.
TEST(SectionReport, AGroupLongerThanACellContinuesBelowIt) {
    constexpr std::size_t n = 6'000;
    std::vector<std::array<const char*, 4>> parts(n, {"", "Diode", "Top", "Yes"});
    Table t = changeRows(parts);
    std::string all;
    for (std::size_t r = 1; r <= n; ++r) {
        t(r, 5) = Value("LED" + std::to_string(r));
        all += (r > 1 ? "," : "") + t(r, 5).toText();
    }
    const auto report = format::buildSectionReport(t, format::kByLayer);
    // header, section, class, the group's rows, Total
    ASSERT_GT(report.size(), 5u);
    std::string joined;
    for (std::size_t i = 3; i + 1 < report.size(); ++i) {
        const auto& row = report[i];
        EXPECT_EQ(row.kind, format::ReportRowKind::Group);
        EXPECT_EQ(row.cells[0], Value(std::size_t{1}));
        EXPECT_EQ(row.cells[1], Value("10K"));
        EXPECT_EQ(row.cells[2], Value("O603"));
        EXPECT_EQ(row.cells[3].toText(), i == 3 ? std::to_string(n) : "") << "quantity on the first row only";
        EXPECT_LE(row.cells[4].text().size(), 32'767u);
        joined += (i > 3 ? "," : "") + row.cells[4].text();
    }
    EXPECT_EQ(joined, all);
    EXPECT_EQ(report.back().cells[3].toText(), std::to_string(n));
}

TEST(SectionReport, AClassBlockBeyond65536RowsAndARowCursorBeyond32767) {
    constexpr std::size_t n = 70'000;
    Table t(n, 15);
    for (std::size_t r = 1; r <= n; ++r) {
        t(r, 2) = Value(std::to_string(r) + "R");
        t(r, 3) = Value("0603");
        t(r, 4) = Value("1");
        t(r, 5) = Value("R" + std::to_string(r));
        t(r, 6) = Value("Resister");
        t(r, 8) = Value("Top");
    }
    sheet::Worksheet ws("BOM Report");
    format::writeSectionReport(ws, format::buildSectionReport(t, format::kByLayer));
    const std::size_t last = n + 4; // header, section, class, groups, Total
    EXPECT_EQ(ws.lastFilledRow(1), last);
    EXPECT_EQ(ws.value(last, 1), Value("Total:"));
    EXPECT_EQ(ws.value(last, 4), Value(70000));
    EXPECT_EQ(ws.value(last - 1, 1), Value(70000));
    EXPECT_EQ(ws.value(last - 1, 3), Value("0603")) << "text down to the last row";
    EXPECT_EQ(ws.value(3, 4), Value(70000));
}

TEST(SectionReport, HeadingRemovalOnReportsOfOneAndOfManyClasses) {
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 4>> parts;
        std::vector<std::string> rows; // after the header
    };
    const Case cases[] = {
        {"one component",
         {{"R1", "Resister", "Top", "Yes"}},
         {"Top layer:|||1|", "1|10K|O603|1|R1", "Total:|||1|"}},
        {"two classes on top, one on the bottom",
         {{"R1", "Resister", "Top", "Yes"},
          {"C1", "Capacitor", "Top", "Yes"},
          {"R2", "Resister", "Bottom", "Yes"}},
         {"Top layer:|||2|", "1|10K|O603|1|R1", "2|10K|O603|1|C1", "Bottom layer:|||1|", "3|10K|O603|1|R2",
          "Total:|||3|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        h.excel.start();
        sheet::Worksheet& ws = h.excel.addWorkbook().sheet(1);
        format::writeSectionReport(ws, format::buildSectionReport(changeRows(c.parts), format::kByLayer));
        shuchu(h.ctx);
        auto rows = reportRows(ws);
        rows.erase(rows.begin());
        EXPECT_EQ(rows, c.rows);
    }
}

const char* const kBoards[] = {"kicad_issue23241_partsandattr_real.asc",
                               "kicad_issue23540_test_import_real.asc", "kicad_issue23297_real.asc",
                               "kicad_issue23391_synthetic.asc"};

// Every part of the board once in the group rows, the total its count, numbers 1, 2, 3 ...
void checkEveryPartOnce(const sheet::Worksheet& ws, const pads::Document& doc) {
    std::map<std::string, int> seen;
    std::size_t serial = 0;
    for (std::size_t r = 2; r < ws.lastFilledRow(1); ++r) {
        if (ws.format(r, 1).fill)
            continue;
        EXPECT_EQ(ws.value(r, 1), Value(++serial)) << r;
        const std::string list = ws.value(r, 5).toText();
        std::size_t from = 0;
        for (std::size_t i = 0; i <= list.size(); ++i)
            if (i == list.size() || list[i] == ',') {
                ++seen[list.substr(from, i - from)];
                from = i + 1;
            }
    }
    EXPECT_EQ(seen.size(), doc.componentCount());
    for (std::size_t i = 0; i < doc.componentCount(); ++i)
        EXPECT_EQ(seen[doc.component(i).name()], 1) << doc.component(i).name();
    EXPECT_EQ(ws.value(ws.lastFilledRow(1), 1), Value("Total:"));
    EXPECT_EQ(ws.value(ws.lastFilledRow(1), 4), Value(doc.componentCount()));
}

// The splits and the heading removal run on the three sheets of the board BOM's own workbook; an
// active workbook without them is refused, not half-written.
TEST(BoardBom, SplitsRefuseAWorkbookWithoutTheThreeSheets) {
    for (auto* step : {&fenceng, &fentype, &shuchu}) {
        test::Harness h;
        h.excel.start();
        sheet::Workbook& book = h.excel.addWorkbook();
        book.deleteSheet(3);
        EXPECT_THROW(
            {
                try {
                    step(h.ctx);
                } catch (const HostError& e) {
                    EXPECT_STREQ(e.what(), "特殊BOM需要3张工作表的工作簿");
                    throw;
                }
            },
            HostError);
        EXPECT_EQ(book.sheetCount(), 2u);
        EXPECT_FALSE(book.sheet(1).usedRange()) << "nothing written";
    }
}

TEST(BoardBom, EverySampleBoardBothSplitsWithAndWithoutHeadings) {
    for (const char* name : kBoards) {
        const auto path = test::padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        for (const char* byLayer : {"yes", "no"})
            for (const char* keep : {"yes", "no"}) {
                SCOPED_TRACE(std::string(name) + " by layer " + byLayer + ", keep " + keep);
                BoardRun run(path.string());
                run.run(byLayer, keep);
                ASSERT_NE(run.h.excel.activeWorkbook(), nullptr);
                checkEveryPartOnce(run.sheet("BOM Report"), *run.pads.layout.activeDocument());
                const pads::Document& doc = *run.pads.layout.activeDocument();
                const sheet::Worksheet& list = run.sheet("List Report");
                for (std::size_t i = 0; i < doc.componentCount(); ++i) {
                    EXPECT_EQ(list.value(i + 2, 3), Value(doc.component(i).decal())) << "decals stay text";
                    EXPECT_EQ(list.value(i + 2, 12), Value(doc.component(i).isSmd() ? "Yes" : "No"));
                }
            }
    }
}

} // namespace
} // namespace tw
