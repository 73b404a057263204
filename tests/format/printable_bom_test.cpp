// The "Special BOM" of an open BOM sheet: designators W to a row, merges, highlights, the
// questions and their stops.

#include "common/errors.h"
#include "format/format_bom.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The same colour as FF6464 in an openpyxl view: 255 is FF and 100 is 64.
constexpr std::uint32_t kHighlight = sheet::rgb(255, 100, 100);

// FormatBOM as a button runs it: a stop shows its message; whether it ran to its end.
bool formatBom(Context& ctx) {
    // The two ways to stop differ in what they leave behind: Cancelled ends the run without a
    // message here, while the text of an Error goes to the dialogs, where the tests read it back
    // with messages().
    try {
        FormatBOM(ctx);
        return true;
    } catch (const Cancelled&) {
        return false;
    } catch (const Error& e) {
        ctx.dialogs.notify(e.what());
        return false;
    }
}

// The fields stand in the order of columns A to E. They are Values so that a test can give a
// number, a text or an empty cell in any of them.
struct Part {
    Value number, value, decal, quantity, designators;
};

// A running host with one workbook whose first sheet is a BOM sheet of the given parts.
struct PrintableRun {
    test::Harness h;
    sheet::Workbook* book = nullptr;

    // Both answers are stored before the test calls formatBom, because the run asks its questions
    // while it works. columns is the text a user would type, so it can also be something that is
    // no number.
    explicit PrintableRun(const std::vector<Part>& parts, const char* columns = "5",
                          const char* confirm = "yes") {
        h.excel.start();
        book = &h.excel.addWorkbook();
        sheet::Worksheet& ws = book->sheet(1);
        ws.range("A1:E1").setList({"No", "Value", "Decal", "QTY", "Name"});
        ws.range(1, 3, kMaxRows, 3).setNumberFormat("@"); // decals as a BOM sheet keeps them
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Part& p = parts[i];
            // The column restarts at 1 for each part and moves on with each value; row i + 2
            // leaves row 1 to the headings.
            std::size_t c = 1;
            for (const Value* v : {&p.number, &p.value, &p.decal, &p.quantity, &p.designators})
                ws.setValue(i + 2, c++, *v);
        }
        h.dialogs.answer(question::kConfirmWorkbook, confirm);
        h.dialogs.answer(question::kRefDesColumns, columns);
    }
    // Looks the sheet up by name at each call, as a run may replace it. Call it after a run that
    // got to its end; before that there is no such sheet.
    sheet::Worksheet& printable() { return book->sheet("Special BOM"); }
    std::string shown(std::size_t row, std::size_t col) { return printable().value(row, col).toText(); }
};

std::vector<RangeRef> mergesOf(const sheet::Worksheet& ws) {
    return ws.merges();
}

// The text must be a valid range, since the result is dereferenced at once.
RangeRef cells(const char* a1) {
    return *parseRange(a1);
}

TEST(PrintableBom, DesignatorsGoWToARowAndTheOtherColumnsMergeOverThePartsRows) {
    struct Case {
        const char* name;
        const char* designators;
        std::vector<std::vector<std::string>> rows; // E.. of each row the part takes
        std::vector<const char*> merges;            // besides the header's E1 merge
    };
    // With W at 5, a part takes its designator count divided by 5, rounded up: 7 give two rows, 5
    // give one and 11 give three. A part on one row needs no merge. The merges are compared as an
    // ordered list, so D comes before A, B and C, and the heading's merge comes last.
    const Case cases[] = {
        {"seven over two rows",
         "C1,C2,C3,C4,C5,C6,C7",
         {{"C1", "C2", "C3", "C4", "C5"}, {"C6", "C7"}},
         {"D2:D3", "A2:A3", "B2:B3", "C2:C3"}},
        {"exactly W", "C1,C2,C3,C4,C5", {{"C1", "C2", "C3", "C4", "C5"}}, {}},
        {"eleven over three rows",
         "R1,R2,R3,R4,R5,R6,R7,R8,R9,R10,R11",
         {{"R1", "R2", "R3", "R4", "R5"}, {"R6", "R7", "R8", "R9", "R10"}, {"R11"}},
         {"D2:D4", "A2:A4", "B2:B4", "C2:C4"}},
        {"pieces untrimmed", "C1, C2", {{"C1", " C2"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintableRun run({{1, "100nF", "0805", 7, c.designators}});
        EXPECT_TRUE(formatBom(run.h.ctx));
        sheet::Worksheet& ws = run.printable();
        // Goes through all five designator columns, so the unused ones in a part's last row are
        // checked to be blank: after C6 and C7 the cells G3 to I3 show nothing.
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t i = 0; i < 5; ++i)
                EXPECT_EQ(run.shown(r + 2, 5 + i), i < c.rows[r].size() ? c.rows[r][i] : "") << r << "," << i;
        EXPECT_EQ(run.shown(2, 1), "1");
        EXPECT_EQ(run.shown(2, 2), "100nF");
        EXPECT_EQ(run.shown(2, 3), "0805");
        EXPECT_EQ(run.shown(2, 4), "7");
        EXPECT_TRUE(ws.value(2 + c.rows.size(), 1).isEmpty()) << "nothing below the part";
        std::vector<RangeRef> want;
        for (const char* m : c.merges)
            want.push_back(cells(m));
        want.push_back(cells("E1:I1"));
        EXPECT_EQ(mergesOf(ws), want);
        // PartCount holds a row number and not a number of parts: one part over two rows ends in
        // row 3, which is 1 for the heading plus 2.
        EXPECT_EQ(run.h.state.PartCount, Value(1 + c.rows.size())) << "the last row written";
    }
}

TEST(PrintableBom, RowsWithoutADesignatorInEAreBoldAndRed) {
    PrintableRun run({{1, "10K", "O603", 2, "R1,R2"},
                      {"Capacitor", Value(), Value(), 3, Value()},
                      {2, "1uF", "O805", 2, ",C1,C2"},
                      {3, "1K", "O402", 1, "R9"}});
    EXPECT_TRUE(formatBom(run.h.ctx));
    sheet::Worksheet& ws = run.printable();
    struct Row {
        std::size_t row;
        bool marked;
    };
    // The heading is bold in its five titled columns but not red. Row 3 is marked because a class
    // row has no designators, and row 4 because ",C1,C2" starts with an empty piece. A marked row
    // is coloured out to column 9, the last of the five designator columns that start at 5.
    for (const Row r : {Row{1, false}, Row{2, false}, Row{3, true}, Row{4, true}, Row{5, false}}) {
        SCOPED_TRACE(r.row);
        for (std::size_t c = 1; c <= 9; ++c) {
            EXPECT_EQ(ws.format(r.row, c).fill == kHighlight, r.marked) << c;
            EXPECT_EQ(ws.format(r.row, c).bold, r.marked || (r.row == 1 && c <= 5)) << c;
        }
    }
    EXPECT_EQ(run.shown(3, 1), "Capacitor") << "a class row comes through as one row";
    EXPECT_EQ(run.shown(4, 6), "C1") << "the empty first piece keeps its column";
    EXPECT_EQ(run.shown(4, 7), "C2");
    EXPECT_EQ(ws.format(1, 1).fill, sheet::rgb(32, 197, 251));
}

TEST(PrintableBom, ColumnAnswers) {
    struct Case {
        const char* answer;
        std::int16_t before;
        bool made;
        std::int16_t after;
    };
    // Answers from 5 to 20 pass. Halves round to the even number, so 5.5 and 6.5 both give 6, and
    // blanks around a number are ignored. Text that is no number, or 40000, which is too large for
    // 16 bits, leaves the earlier setting in force: 7 passes, but 0 is refused. A refused 4 or 21
    // is still stored.
    const Case cases[] = {
        {"4", 0, false, 4},   {"21", 0, false, 21},  {"5.5", 0, true, 6},
        {"6.5", 0, true, 6},  {" 20 ", 0, true, 20}, {"abc", 7, true, 7},
        {"abc", 0, false, 0}, {"", 9, true, 9},      {"40000", 8, true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.answer + "\"");
        PrintableRun run({{1, "10K", "O603", 1, "R1"}}, c.answer);
        // Set before the run, because this is the value an unusable answer falls back on.
        run.h.state.RefDesColumns = c.before;
        EXPECT_EQ(formatBom(run.h.ctx), c.made);
        EXPECT_EQ(run.h.state.RefDesColumns, c.after);
        EXPECT_EQ(run.book->findSheet("Special BOM") != nullptr, c.made);
        if (!c.made) {
            EXPECT_EQ(run.h.dialogs.messages().back(), "参数设置错误!        ");
            continue;
        }
        // The designators start in column 5, so the last column is 4 plus their number: 6 columns
        // end at 10 and 20 at 24.
        const auto last = static_cast<std::size_t>(4 + c.after);
        EXPECT_EQ(mergesOf(run.printable()).back(), (RangeRef{{1, 5}, {1, last}}));
        // Row 1000 lies far below the single part, so this shows that the format covers the column
        // beyond the rows written. The column after it must be left alone.
        EXPECT_TRUE(run.printable().format(1000, last).isText()) << "every designator column is text";
        EXPECT_FALSE(run.printable().format(1000, last + 1).isText());
    }
}

TEST(PrintableBom, RunningTwiceKeepsOneSheetInFrontAndTheInputUnchanged) {
    PrintableRun run({{1, "10K", "0603", 2, "R1,R2"}});
    sheet::Worksheet& input = run.book->sheet(1);
    // Copied before the first run, since the new sheet goes in front and moves the input from
    // place 1 to place 2.
    const Table before = input.range("A1:E2").values();
    EXPECT_TRUE(formatBom(run.h.ctx));
    EXPECT_TRUE(formatBom(run.h.ctx));
    // A new workbook has three sheets, so four means that the second run replaced the first run's
    // sheet and did not add another.
    ASSERT_EQ(run.book->sheetCount(), 4u);
    EXPECT_EQ(run.book->sheet(1).name(), "Special BOM");
    EXPECT_EQ(run.book->sheet(2).name(), "Sheet1");
    EXPECT_EQ(run.book->sheet(2).range("A1:E2").values(), before);
    EXPECT_EQ(run.book->activeIndex(), 1u);
    EXPECT_EQ(run.printable().value(2, 3), Value("0603")) << "the decal stays text";
    EXPECT_EQ(run.printable().value(2, 1), Value(1))
        << "the serial number stays a number in the text columns";
    EXPECT_TRUE(run.h.excel.displayAlerts) << "the prompts come back on";
}

TEST(PrintableBom, EmptyA2GivesTheHeaderOnly) {
    PrintableRun run({});
    // Reading ends at the first empty cell in column A. With A2 empty the 5 in A3 is never
    // reached, and the heading alone is written, so PartCount is 1.
    run.book->sheet(1).setValue(3, 1, Value(5)); // below a gap: not part of the table
    EXPECT_TRUE(formatBom(run.h.ctx));
    sheet::Worksheet& ws = run.printable();
    EXPECT_EQ(run.h.state.PartCount, Value(1));
    EXPECT_EQ(ws.value(1, 5), Value("Name"));
    EXPECT_EQ(ws.storedRows(), 1u);
}

TEST(PrintableBom, LayoutOfTheSheet) {
    PrintableRun run({{1, "10K", "0603", 2, "R1,R2"}});
    EXPECT_TRUE(formatBom(run.h.ctx));
    sheet::Worksheet& ws = run.printable();
    for (std::size_t c = 1; c <= 5; ++c)
        EXPECT_TRUE(ws.format(1, c).bold);
    // The filter stays on the five titled columns although the last title is merged out to I.
    EXPECT_EQ(ws.autoFilter(), cells("A1:E1"));
    EXPECT_EQ(ws.format(2, 1).fontSize, 9);
    EXPECT_TRUE(ws.format(2, 1).wrap);
    for (std::size_t c = 1; c <= 9; ++c) {
        EXPECT_EQ(ws.format(1, c).bottom, sheet::Line::Thin) << c;
        EXPECT_NE(ws.format(1, c).top, sheet::Line::None) << "outline " << c;
        EXPECT_NE(ws.format(2, c).bottom, sheet::Line::None) << "outline " << c;
    }
    EXPECT_NE(ws.format(2, 9).right, sheet::Line::None) << "out to the last designator column";
    // The single part ends in row 2, so a line at the top of row 3 would mean that the outline was
    // drawn too far.
    EXPECT_EQ(ws.format(3, 1).top, sheet::Line::None) << "the table ends at the last row written";
}

// Each block builds its own host and goes one step further than the last: no host running, the
// workbook not confirmed, several workbooks open, no workbook, and an empty sheet.
TEST(PrintableBom, StopsAndTheirMessages) {
    {
        test::Harness h;
        EXPECT_FALSE(formatBom(h.ctx));
        EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"请打开需要处理的Excel格式BOM清单"});
        EXPECT_FALSE(h.excel.running()) << "no host is started";
    }
    {
        PrintableRun run({{1, "10K", "0603", 1, "R1"}}, "5", "no");
        EXPECT_FALSE(formatBom(run.h.ctx));
        EXPECT_EQ(run.book->findSheet("Special BOM"), nullptr);
        EXPECT_EQ(run.h.dialogs.messages().back(), "请确定打开的Excel文件,是您将要处理的文件.");
    }
    {
        PrintableRun run({{1, "10K", "0603", 1, "R1"}});
        sheet::Workbook& other = run.h.excel.addWorkbook();
        // The answers are used in turn: "yes" stops the first run so that the user can pick a
        // workbook, and "no" lets the second run go on with the active one.
        run.h.dialogs.answer(question::kChooseWorkbook, "yes");
        run.h.dialogs.answer(question::kChooseWorkbook, "no");
        EXPECT_FALSE(formatBom(run.h.ctx));
        EXPECT_EQ(other.findSheet("Special BOM"), nullptr) << "Yes: the user goes to choose";
        EXPECT_EQ(run.h.dialogs.messages().back(), "请选择打开的Excel文件中,您将要处理的文件,重新执行此命令!"
                                                   "\n或者关闭多余的Excel文件,重新执行此命令!\n"
                                                   "否则程序默认处理当前工作薄数据!!!");
        // Brings the first workbook to the front again, so that the "no" of the second run works
        // on it and not on the one added later.
        run.h.excel.activate(1);
        EXPECT_TRUE(formatBom(run.h.ctx));
        EXPECT_NE(run.book->findSheet("Special BOM"), nullptr) << "No: the active workbook";
        EXPECT_EQ(other.findSheet("Special BOM"), nullptr);
    }
    {
        test::Harness h;
        h.excel.start();
        h.dialogs.answer(question::kConfirmWorkbook, "yes");
        EXPECT_FALSE(formatBom(h.ctx));
        EXPECT_EQ(h.dialogs.messages().back(), "当前为空白工作薄") << "no workbook open";
    }
    {
        test::Harness h;
        h.excel.start();
        h.excel.addWorkbook();
        h.dialogs.answer(question::kConfirmWorkbook, "yes");
        EXPECT_FALSE(formatBom(h.ctx));
        EXPECT_EQ(h.dialogs.messages().back(), "当前为空白工作表");
        // The three sheets a new workbook starts with: a stop at an empty sheet must not leave a
        // half-made "Special BOM" behind, and the prompts must be back on as after a full run.
        EXPECT_EQ(h.excel.activeWorkbook()->sheetCount(), 3u);
        EXPECT_TRUE(h.excel.displayAlerts);
    }
}

} // namespace
} // namespace tw
