// The board BOM: the three sheets, the split by layer and by mount type, the removal of the class
// heading rows, the mirror rule; on a small board and on the real exports.

#include "bom/value_rules.h"
#include "common/errors.h"
#include "format/format_bom.h"
#include "format/report_rows.h"
#include "format/section_report.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/placement_report.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace tw {
namespace {

const std::string kMixedBoard =
    std::string(TALLOWIN_TEST_DATA) + "/pads_layout_smd_and_dip_on_both_sides.asc";
const std::string kX12Board = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_top_and_bottom_at_x12_5.asc";

// Holds one board BOM run: the constructor opens the board in a PADS Layout host of its own, run()
// makes the BOM, and book() and sheet() then read the active workbook. The context points at the
// pads member, so the object must not be moved.
struct BoardRun {
    test::Harness h;
    pads::PadsHosts pads;

    explicit BoardRun(const std::string& board) {
        h.ctx.pads = &pads;
        pads.layout.start();
        pads.layout.open(board);
    }
    // Both answers have to be in place before the command starts, because it asks for them while
    // it runs.
    void run(const char* byLayer, const char* keepPartType) {
        h.dialogs.answer(question::kSplitByLayer, byLayer);
        h.dialogs.answer(question::kKeepPartType, keepPartType);
        LayoutFormatBOM(h.ctx);
    }
    sheet::Workbook& book() { return *h.excel.activeWorkbook(); }
    sheet::Worksheet& sheet(const char* name) { return book().sheet(name); }
};

using test::reportRows;

// Takes C1's expected text from the value rules instead of spelling it out, so the tests follow a
// changed rule. The first character is dropped, as the report cell is expected without it.
std::string c1Value() {
    return bom::normaliseValue("0.1uF", "C1").value_or("0.1uF").substr(1);
}

TEST(BoardBom, SplitByLayerWithHeadingsOnBothSides) {
    BoardRun run(kMixedBoard);
    run.run("yes", "yes");
    // Numbers run on across the sections, 1 to 6 on top and 7 and 8 below. Each heading carries
    // the sum of its rows: 1+2+1+3 makes 7 for the top, 1+1 makes 2 for the bottom, and both make
    // the total of 9.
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
    // The same nine parts, but R3 from the bottom now joins R1 and R2, which leaves seven groups
    // instead of eight. The two DIP8 parts, U1 and J1, form the second section.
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
    // These are the first columns of the two tests above without their class rows; the numbers
    // must stay as they were, with no gaps.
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
        // Column 5 is enough to find a class row that was left over, since the class fill reaches
        // from column 1 to column 5.
        for (std::size_t r = 1; r <= ws.lastFilledRow(1); ++r)
            EXPECT_NE(ws.format(r, 5).fill, format::kClassFill) << r;
        EXPECT_EQ(ws.format(2, 1).fill, format::kSectionFill);
        EXPECT_EQ(ws.format(ws.lastFilledRow(1), 1).fill, format::kTotalFill);
        // Row 3 held a class heading before the removal and is now the first group row.
        EXPECT_EQ(ws.format(3, 5).top, sheet::Line::Thin) << "the borders reach the rows that stay";
        // The answer is kept in upper case, whatever the case in which it was given.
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
    // Ten rows are the headings and nine parts. The List Report has 13 columns, up to M; the
    // Change Report adds two, up to O.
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
    // A decal that a rule rewrites, such as R0603 to O603, is marked Yes in D-Change. One that
    // already has its final form, as in rows 6 and 9, leaves the mark empty.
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
    // The value in row 2 was left as read, so V-Change is empty there although the decal of the
    // same row changed.
    EXPECT_EQ(change.value(2, 14).toText(), "");
    EXPECT_EQ(change.value(2, 1), Value("1")) << "the Change Report is text throughout";
    EXPECT_TRUE(run.h.state.BomTable.isEmpty()) << "released";
    EXPECT_EQ(run.h.state.PartCount, Value(9));
    // Nine parts below the heading row end at row 10.
    EXPECT_EQ(run.h.state.CurRow, 10);
    EXPECT_EQ(run.h.state.XlApp, nullptr);
    sheet::Worksheet& report = book.sheet(1);
    // Here the filter spans the heading row only, unlike the two part lists, whose filters reach
    // down to the last part.
    EXPECT_EQ(report.autoFilter(), parseRange("A1:E1"));
    EXPECT_EQ(report.format(2, 1).fontSize, 9);
    EXPECT_EQ(report.format(1, 1).fill, format::kReportHeaderFill);
    // With both answers yes, row 2 is a section, row 3 a class heading and row 4 the first group,
    // so these checks see one row of each kind.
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
    // Only the exact yes value mirrors; a no in either form, unrelated text or an empty value all
    // leave X alone. The mirrored figure reads -12.5, while an unmirrored one keeps its zeros as
    // 12.500.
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
        // Set before the run, because this command takes the answer from the state and does not
        // ask for it.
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
    // Each question gets two answers in a row, the first for the first run and the second for the
    // next.
    for (const char* id : {question::kSplitByLayer, question::kKeepPartType}) {
        run.h.dialogs.answer(id, "no");
        run.h.dialogs.answer(id, "yes");
    }
    LayoutFormatBOM(run.h.ctx);
    EXPECT_EQ(run.h.state.SplitByLayer, Value("NO"));
    EXPECT_EQ(run.sheet("BOM Report").value(2, 1), Value("SMT Part:"));
    LayoutFormatBOM(run.h.ctx);
    // A yes is stored as an empty value, so this also shows that the NO of the first run is not
    // carried over.
    EXPECT_TRUE(run.h.state.SplitByLayer.isEmpty());
    EXPECT_TRUE(run.h.state.KeepPartType.isEmpty());
    EXPECT_EQ(run.sheet("BOM Report").value(2, 1), Value("Top layer:"));
    EXPECT_EQ(run.h.excel.workbookCount(), 2u) << "a new workbook each run";
}

TEST(BoardBom, NoPartsOrNoDesign) {
    {
        BoardRun run(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_without_parts.asc");
        // The command signals the stop by throwing after its message is shown, and no workbook may
        // have been added by then.
        EXPECT_THROW(run.run("yes", "yes"), Cancelled) << "stopped, the message shown";
        EXPECT_EQ(run.h.dialogs.messages(),
                  std::vector<std::string>{"pads_layout_without_parts.asc\nNo Components Export!!!"});
        EXPECT_EQ(run.h.excel.workbookCount(), 0u);
    }
    // The second half starts with PADS Layout not running and no board open; the design question
    // supplies the path, and the command itself has to start the host and open the board.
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

const char* const kBoards[] = {"kicad_issue23241_partsandattr_real.asc",
                               "kicad_issue23540_test_import_real.asc", "kicad_issue23297_real.asc",
                               "kicad_issue23391_synthetic.asc"};

// Every part of the board once in the group rows, the total its count, numbers 1, 2, 3 ...
void checkEveryPartOnce(const sheet::Worksheet& ws, const pads::Document& doc) {
    std::map<std::string, int> seen;
    std::size_t serial = 0;
    for (std::size_t r = 2; r < ws.lastFilledRow(1); ++r) {
        // A fill in column 1 marks section and class headings; group rows have none. Only group
        // rows advance the serial number, and the loop stops before the last row, which is the
        // total.
        if (ws.format(r, 1).fill)
            continue;
        EXPECT_EQ(ws.value(r, 1), Value(++serial)) << r;
        const std::string list = ws.value(r, 5).toText();
        std::size_t from = 0;
        // Runs one step past the text so that the last name is closed like those before a comma:
        // "R1,R2" is cut at 2 and at 5. An empty cell would count an empty name and upset the size
        // check below.
        for (std::size_t i = 0; i <= list.size(); ++i)
            if (i == list.size() || list[i] == ',') {
                ++seen[list.substr(from, i - from)];
                from = i + 1;
            }
    }
    // The size has to be compared before the loop, since looking up a name that is absent adds it
    // to the map with a count of 0.
    EXPECT_EQ(seen.size(), doc.componentCount());
    for (std::size_t i = 0; i < doc.componentCount(); ++i)
        EXPECT_EQ(seen[doc.component(i).name()], 1) << doc.component(i).name();
    EXPECT_EQ(ws.value(ws.lastFilledRow(1), 1), Value("Total:"));
    EXPECT_EQ(ws.value(ws.lastFilledRow(1), 4), Value(doc.componentCount()));
}

// The splits and the heading removal run on the three sheets of the board BOM's own workbook; an
// active workbook without them is refused, not half-written.
TEST(BoardBom, SplitsRefuseAWorkbookWithoutTheThreeSheets) {
    // The three steps are called directly, each on a new workbook, so that what one leaves behind
    // cannot affect the next.
    for (auto* step : {&fenceng, &fentype, &shuchu}) {
        test::Harness h;
        h.excel.start();
        sheet::Workbook& book = h.excel.addWorkbook();
        // A new workbook has three sheets here; taking the last one away gives the smallest
        // departure from what the steps need.
        book.deleteSheet(3);
        EXPECT_THROW(
            {
                try {
                    // The inner handler checks the message and throws the same error on, so that
                    // EXPECT_THROW can still check its type.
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

TW_SAMPLE_TEST(BoardBom, EverySampleBoardBothSplitsWithAndWithoutHeadings) {
    for (const char* name : kBoards) {
        const auto path = test::padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        for (const char* byLayer : {"yes", "no"})
            for (const char* keep : {"yes", "no"}) {
                // Four runs per board share the checks below, so the trace names the board and
                // both answers in a failure.
                SCOPED_TRACE(std::string(name) + " by layer " + byLayer + ", keep " + keep);
                BoardRun run(path.string());
                run.run(byLayer, keep);
                ASSERT_NE(run.h.excel.activeWorkbook(), nullptr);
                checkEveryPartOnce(run.sheet("BOM Report"), *run.pads.layout.activeDocument());
                const pads::Document& doc = *run.pads.layout.activeDocument();
                const sheet::Worksheet& list = run.sheet("List Report");
                // The List Report keeps the board's own order, with the headings in row 1, so
                // component i is found in row i + 2. The same holds for both splits, as only the
                // BOM Report is divided into sections.
                for (std::size_t i = 0; i < doc.componentCount(); ++i) {
                    EXPECT_EQ(list.value(i + 2, 3), Value(doc.component(i).decal())) << "decals stay text";
                    EXPECT_EQ(list.value(i + 2, 12), Value(doc.component(i).isSmd() ? "Yes" : "No"));
                }
            }
    }
}

} // namespace
} // namespace tw
