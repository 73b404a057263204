// The PADS Layout reader: its table, sheet and placement report, on a small board and on the real
// exports, and the command line's headless run.

#include "cli/exit_codes.h"
#include "command/scripted_dialogs.h"
#include "command/workspace.h"
#include "common/errors.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx/xml_parts.h"
#include "layouts/component_columns.h"
#include "routing/routing.h"
#include "sources/placement_report.h"
#include "sources/readers.h"
#include "support/no_text_viewer.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tw {
namespace {

const std::string kBoard = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_top_and_bottom_at_x12_5.asc";

struct LayoutRun {
    test::ScratchDir dir;
    test::Harness h{dir.path(), Workspace::Pads::With};
    pads::PadsHosts& pads = *h.workspace.pads();
    FixedPlatform& platform = h.platform;
    Context& ctx = h.ctx;

    explicit LayoutRun(const std::string& board) {
        pads.layout.start();
        pads.layout.open(board);
    }
    void answer(const char* report, const char* mirror) {
        h.dialogs.answer(question::kPlacementReport, report);
        h.dialogs.answer(question::kMirrorBottom, mirror);
    }
    const Table& table() const { return h.state.BomTable.table(); }
};

TEST(LayoutReader, RowsOfTheTable) {
    LayoutRun run(kBoard);
    run.answer("no", "no");
    Layout(run.ctx);
    const Table& t = run.table();
    ASSERT_EQ(t.rows(), 3u);
    struct Row {
        std::size_t row;
        const char* value;
        const char* mfr;
        const char* layer;
        double orient;
        const char* glued;
    };
    const Row rows[] = {
        {1, "10K", "\"Yageo\"", "Top", 0, "No"},
        {2, "", "", "Bottom", 90, "Yes"}, // an empty Value is a value, not "NC"
        {3, "NC", "", "Top", 0, "No"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(t(r.row, 1), Value(r.row));
        EXPECT_EQ(t(r.row, 2), Value(r.value));
        EXPECT_EQ(t(r.row, 3), Value("R0603"));
        EXPECT_EQ(t(r.row, 4), Value("1"));
        EXPECT_EQ(t(r.row, 6), Value(r.mfr));
        EXPECT_EQ(t(r.row, 7), Value(2));
        EXPECT_EQ(t(r.row, 8), Value(r.layer));
        EXPECT_EQ(t(r.row, 9), Value(r.orient));
        EXPECT_EQ(t(r.row, 12), Value("Yes"));
        EXPECT_EQ(t(r.row, 13), Value(r.glued));
    }
    EXPECT_EQ(run.h.state.MirrorAnswer, Value("no"));
    EXPECT_TRUE(run.platform.opened.empty()) << "no report when none is wanted";
    EXPECT_EQ(run.h.state.CurRow, 4);
    EXPECT_TRUE(run.h.state.PartArray.isEmpty()) << "no table of the texts' lengths is kept";
    sheet::Worksheet& ws = run.ctx.readerBook->sheet(2);
    EXPECT_EQ(ws.value(1, 9), Value("Orient."));
    EXPECT_EQ(ws.value(2, 2), Value("10K"));
    EXPECT_EQ(ws.value(2, 1), Value("1")) << "column A has the text format";
}

TEST(LayoutReader, MirroringOfXForTopAndBottom) {
    struct Case {
        const char* report;
        const char* mirror;
        Value top;
        Value bottom;
        Value answer;
    };
    const Case cases[] = {
        {"yes", "yes", Value("12.500"), Value(-12.5), Value(kMirrorYes)},
        {"yes", "no", Value("12.500"), Value("12.500"), Value(kMirrorNo)},
        {"no", "yes", Value("12.500"), Value("12.500"), Value("no")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.report) + "/" + c.mirror);
        LayoutRun run(kBoard);
        run.answer(c.report, c.mirror);
        Layout(run.ctx);
        EXPECT_EQ(run.table()(1, 10), c.top);
        EXPECT_EQ(run.table()(2, 10), c.bottom);
        EXPECT_EQ(run.table()(2, 11), Value("200.000")) << "Y is never mirrored";
        EXPECT_EQ(run.h.state.MirrorAnswer, c.answer);
    }
}

TEST(LayoutReader, PlacementReportColumnsAndQuotes) {
    LayoutRun run(kBoard);
    run.answer("yes", "yes");
    Layout(run.ctx);
    ASSERT_EQ(run.platform.opened.size(), 2u);
    EXPECT_EQ(run.platform.opened[0], run.dir.file("report.txt"));
    EXPECT_EQ(run.platform.opened[1], run.dir.file("report.csv"));
    // The widest cell text is "\"Yageo\"", "100.000", "300.000": 7, so every column is 8 wide;
    // "PartDecal" and "Part Type" are longer and get one space.
    const std::string text = test::readFileBytes(run.dir.file("report.txt"));
    const std::string expected =
        "Bill Of Materials for pads_layout_top_and_bottom_at_x12_5.asc on  2026/12/22\r\n"
        "No.     Value   PartDecal Qty     RefDes  Part Type Pins    layer   Orient  X       Y       SMD     "
        "Glued\r\n"
        "1       10K     R0603   1       R1      \"Yageo\" 2       Top     0       12.500  100.000 Yes     "
        "No\r\n"
        "2               R0603   1       R2              2       Bottom  90      -12.500 200.000 Yes     "
        "Yes\r\n"
        "3       NC      R0603   1       R3              2       Top     0       40.000  300.000 Yes     "
        "No\r\n";
    EXPECT_EQ(text, expected);
    const std::string csv = test::readFileBytes(run.dir.file("report.csv"));
    EXPECT_EQ(
        csv,
        "Bill Of Materials for pads_layout_top_and_bottom_at_x12_5.asc on  2026/12/22\r\n"
        "No.,Value,PartDecal,Qty,RefDes,Part Type,Pins,layer,Orient,X,Y,SMD,Glued\r\n"
        "\"1\",\"10K\",\"R0603\",\"1\",\"R1\",\"\"\"Yageo\"\"\",\"2\",\"Top\",\"0\",\"12.500\",\"100.000\","
        "\"Yes\",\"No\"\r\n"
        "\"2\",\"\",\"R0603\",\"1\",\"R2\",\"\",\"2\",\"Bottom\",\"90\",\"-12.500\",\"200.000\",\"Yes\","
        "\"Yes\"\r\n"
        "\"3\",\"NC\",\"R0603\",\"1\",\"R3\",\"\",\"2\",\"Top\",\"0\",\"40.000\",\"300.000\",\"Yes\","
        "\"No\"\r\n");
}

// The report's columns are as wide as the widest text of the table, taken in the pass that builds
// it: NUL bytes in a value count there, though the report leaves them out.
TEST(LayoutReader, ReportColumnsFitTheWidestTextOfTheTable) {
    test::ScratchDir dir;
    std::string board = test::readFileBytes(kBoard);
    const std::string yageo = "\"Yageo\"";
    ASSERT_NE(board.find(yageo), std::string::npos);
    board.replace(board.find(yageo), yageo.size(), std::string("\"Ya\0\0\0\0\0geo\"", 12));
    LayoutRun run(dir.write("board.asc", board).string());
    run.answer("yes", "yes");
    Layout(run.ctx);
    std::istringstream text(test::readFileBytes(run.dir.file("report.txt")));
    std::string title, headings, r1;
    std::getline(text, title);
    std::getline(text, headings);
    std::getline(text, r1);
    EXPECT_EQ(headings.substr(0, 39), "No.          Value        PartDecal    ");
    EXPECT_EQ(r1.substr(52, 26), "R1           \"Yageo\"      ");
}

TEST(LayoutReader, NoPartsOrNoDesignStopsWithoutAWorkbook) {
    {
        LayoutRun run(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_without_parts.asc");
        run.h.state.MirrorAnswer = Value(kMirrorYes);
        run.ctx.software = "Layout";
        EXPECT_EQ(press(run.ctx, Button::CreateBom), Status::Stopped);
        EXPECT_EQ(run.h.dialogs.messages().back(), "pads_layout_without_parts.asc\nNo Components Export!!!");
        EXPECT_EQ(run.h.excel.workbookCount(), 0u);
        EXPECT_EQ(run.h.state.MirrorAnswer, Value(kMirrorYes)) << "left as it was";
    }
    // PADS Layout not running and the file dialogue cancelled: no design, the same message.
    test::Harness h{std::filesystem::temp_directory_path(), Workspace::Pads::With};
    pads::PadsHosts& pads = *h.workspace.pads();
    Layout(h.ctx);
    EXPECT_TRUE(pads.layout.running());
    EXPECT_EQ(h.dialogs.messages().back(), "\nNo Components Export!!!");
    EXPECT_EQ(h.excel.workbookCount(), 0u);
    // Answered: the design is opened and its path kept.
    h.dialogs.answer(question::kDesign, kBoard);
    pads.layout.quit();
    Layout(h.ctx);
    EXPECT_EQ(h.state.OpenPath, Value(kBoard));
    EXPECT_EQ(h.state.PartCount, Value(3));
}

// One stray byte leaves the design UTF-8: its Chinese value reads whole, and the run names the line.
TEST(LayoutReader, StrayByteInAUtf8BoardIsReplacedAndNamed) {
    LayoutRun run(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_utf8_with_one_stray_byte.asc");
    run.answer("no", "no");
    Layout(run.ctx);
    EXPECT_EQ(run.table()(1, component_column::kValue), Value("10K±5%电阻"));
    EXPECT_EQ(run.table()(1, component_column::kManufacturer), Value("\"Yag\xEF\xBF\xBD"
                                                                     "eo\""));
    const auto messages = run.h.dialogs.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "pads_layout_utf8_with_one_stray_byte.asc:\n"
                        "bytes that are not UTF-8 replaced by \"\xEF\xBF\xBD\" on line 26"),
              messages.end());
}

TEST(LayoutReader, AViewerThatCannotStartLeavesBothReportsAndTheBom) {
    test::ScratchDir dir;
    ScriptedDialogs dialogs;
    test::NoTextViewer platform(dir.path());
    Workspace workspace(dialogs, platform, Workspace::Pads::With);
    workspace.pads()->layout.start();
    workspace.pads()->layout.open(kBoard);
    dialogs.answer(question::kPlacementReport, "yes");
    dialogs.answer(question::kMirrorBottom, "no");
    dialogs.answer(question::kPrefixMode, "");
    Context& ctx = workspace.context();
    ctx.software = "Layout";
    ASSERT_EQ(press(ctx, Button::CreateBom), Status::Done);

    EXPECT_TRUE(std::filesystem::exists(dir.file("report.txt")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("report.csv")));
    ASSERT_EQ(workspace.excel().workbookCount(), 1u);
    sheet::Workbook& book = workspace.excel().workbook(1);
    EXPECT_EQ(book.sheet(1).name(), "BOM Report");
    EXPECT_EQ(book.sheet(3).name(), "Change Report");
    EXPECT_FALSE(book.sheet(1).value(2, 1).isEmpty()) << "the BOM has its rows";
    EXPECT_EQ(book.source(), std::filesystem::path(kBoard)) << "Save As proposes a name beside it";
    // One notice: why the viewer failed and where the reports are.
    std::vector<std::string> messages;
    for (const auto& shown : dialogs.shown())
        if (shown.kind == "message" && shown.id.empty())
            messages.push_back(shown.text);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("no application to open it"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("report.txt and report.csv are in " + dir.path().string()), std::string::npos)
        << messages[0];
}

const char* const kBoards[] = {"kicad_issue23241_partsandattr_real.asc",
                               "kicad_issue23540_test_import_real.asc", "kicad_issue23297_real.asc",
                               "kicad_issue23391_synthetic.asc"};

TW_SAMPLE_TEST(LayoutReader, CreateBomOnEverySampleListsEveryPartOnceInOrder) {
    for (const char* name : kBoards) {
        const auto path = test::padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        SCOPED_TRACE(name);
        LayoutRun run(path.string());
        run.ctx.software = "Layout";
        ASSERT_EQ(press(run.ctx, Button::CreateBom), Status::Done);
        const pads::Document& doc = *run.pads.layout.activeDocument();
        sheet::Worksheet& ws = run.ctx.readerBook->sheet("List Report");
        for (std::size_t i = 0; i < doc.componentCount(); ++i) {
            const pads::Component& c = doc.component(i);
            EXPECT_EQ(ws.value(i + 2, 5), Value(c.name()));
            EXPECT_EQ(ws.value(i + 2, 3).toText(), c.decal());
            EXPECT_EQ(ws.value(i + 2, 2).toText(), c.attribute("Value").value_or("NC"));
            EXPECT_EQ(ws.value(i + 2, 8), Value(c.mirrored() ? "Bottom" : "Top"));
        }
        EXPECT_TRUE(ws.value(doc.componentCount() + 2, 5).isEmpty());
    }
}

TEST(LayoutReader, ReportOfABoardWhoseFileNameIsNotUtf8) {
    test::ScratchDir boards;
    const std::string gbkName = "\xB5\xE7\xD4\xB4.asc"; // 电源.asc in GBK
    const auto board = boards.write(gbkName, test::readFileBytes(kBoard));
    LayoutRun run(board.string());
    run.answer("yes", "no");
    Layout(run.ctx);
    const std::string text = test::readFileBytes(run.dir.file("report.txt"));
    const std::string csv = test::readFileBytes(run.dir.file("report.csv"));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "Bill Of Materials for " + gbkName + " on  2026/12/22");
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "Bill Of Materials for " + gbkName + " on  2026/12/22");
}

TEST(LayoutReader, BothReportsAreReplacedOrNeither) {
    LayoutRun run(kBoard);
    const auto text = run.dir.write("report.txt", "old text");
    const auto csv = run.dir.write("report.csv", "old csv");
    std::filesystem::permissions(csv, std::filesystem::perms(0444));
    run.answer("yes", "no");
    EXPECT_THROW(Layout(run.ctx), Error);
    EXPECT_EQ(test::readFileBytes(text), "old text");
    EXPECT_EQ(test::readFileBytes(csv), "old csv");
    EXPECT_TRUE(run.platform.opened.empty());
}

TW_SAMPLE_TEST(LayoutReader, CliCreateBomWritesTheReportsAndSaysWhere) {
    const auto path = test::padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(path);
    test::ScratchDir dir;
    const auto board = dir.write("board.asc", test::readFileBytes(path));
    const auto out = dir.file("bom.xlsx");
    const auto r = test::runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Layout", "--layout",
                                                   board.string(), "--placement-report", "yes",
                                                   "--mirror-bottom", "yes", "-o", out.string()});
    // The command line writes the reports into its working folder; the test leaves nothing there.
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("report written: ", 0) == 0)
            std::filesystem::remove(l.substr(16));
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(test::malformedXmlParts(out), std::vector<std::string>{});
    EXPECT_NE(r.out.find("report.txt"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("report.csv"), std::string::npos) << r.out;
    EXPECT_EQ(test::readFileBytes(board), test::readFileBytes(path))
        << "an unchanged design is not rewritten";
}

} // namespace
} // namespace tw
