#include "common/errors.h"
#include "common/text_lines.h"
#include "hosts/sheet/sheet_app.h"
#include "routing/routing.h"
#include "sources/netlist_formats.h"
#include "sources/reader_test_support.h"
#include "sources/readers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(Protel99seLines, BlocksAndWhatOpensThem) {
    struct Case {
        const char* name;
        std::string bytes;
        test::Rows parts;
    };
    const Case cases[] = {
        {"one block", "[\r\nC1\r\n0603\r\n100nF\r\n\r\n\r\n\r\n]\r\n", {{"C1", "0603", "100nF"}}},
        {"bracket with a space after", "[ \r\nC1\r\n0603\r\n100nF\r\n]\r\n", {}},
        {"bracket with a space before", " [\r\nC1\r\n0603\r\n100nF\r\n]\r\n", {}},
        {"three lines consumed even when one is a bracket",
         "[\r\n[\r\nR1\r\n0603\r\n[\r\nR2\r\n0805\r\n1K\r\n]\r\n",
         {{"[", "R1", "0603"}, {"R2", "0805", "1K"}}},
        {"empty comment", "[\r\nJ1\r\nHDR\r\n\r\n]\r\n", {{"J1", "HDR", ""}}},
        {"no block at all", "(\r\nGND\r\nC1-1\r\n)\r\n", {}},
        {"spaces kept", "[\r\n R1 \r\n0603\r\n10K 1%\r\n]\r\n", {{" R1 ", "0603", "10K 1%"}}},
        {"LF only",
         "[\nC1\n0603\n100nF\n]\n[\nC2\n0805\n1uF\n]\n",
         {{"C1", "0603", "100nF"}, {"C2", "0805", "1uF"}}},
        {"CR only", "[\rC1\r0603\r100nF\r]\r", {{"C1", "0603", "100nF"}}},
        {"GBK comment", "[\r\nBZ1\r\nBUZ\r\n\xB7\xE4\xC3\xF9\xC6\xF7\r\n]\r\n", {{"BZ1", "BUZ", "蜂鸣器"}}},
        {"UTF-8 with byte-order mark",
         "\xEF\xBB\xBF[\r\nU1\r\nSOIC8\r\n存储器\r\n]\r\n",
         {{"U1", "SOIC8", "存储器"}}},
        {"block cut short by the end", "[\r\nC9\r\n0603", {{"C9", "0603", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::rowsOf(readProtel99seNetlist, c.bytes), c.parts) << c.name;
}

TEST(Protel99seLines, CutShortBlockIsReported) {
    const auto r = readProtel99seNetlist(textLinesFromBytes("[\nC1\n0603\n1n\n]\n[\nC9\n", "t.net"));
    EXPECT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.warnings.size(), 1u);
}

TEST(Protel99seLines, EveryPrefixOfAFileReads) {
    const std::string file =
        "[\r\nC1\r\n0603\r\n\xB5\xE7\xC8\xDD\r\n]\r\n[\nR1\n0805\n10K\n]\n(\nGND\nC1-1\n)\n";
    for (std::size_t n = 0; n <= file.size(); ++n) {
        const auto r = readProtel99seNetlist(textLinesFromBytes(file.substr(0, n), "cut.net"));
        EXPECT_LE(r.parts.size(), 2u) << n;
    }
}

struct Protel99seRun : ::testing::Test {
    test::ScratchDir dir;
    test::Harness h;

    Status createBom(const std::string& bytes, const std::string& software = "Protel99se") {
        h.dialogs.answer("netlist", dir.write("design.net", bytes).string());
        h.ctx.software = software;
        return press(h.ctx, Button::CreateBom);
    }
    // The reader alone: Create BOM goes on to the BOM building, which clears what the reader left.
    void readNetlist(const std::string& bytes) {
        h.dialogs.answer("netlist", dir.write("design.net", bytes).string());
        h.ctx.software = "Protel99se";
        Protel99se(h.ctx);
    }
    sheet::Worksheet& rawSheet() { return h.ctx.readerBook->sheet(2); }
};

TEST_F(Protel99seRun, WritesTheRawComponentSheet) {
    readNetlist("[\r\nC1\r\n0603\r\n100nF\r\n]\r\n[\r\nR1\r\n0805\r\n10K\r\n]\r\n");
    ASSERT_NE(h.ctx.readerBook, nullptr);
    auto& ws = rawSheet();
    const std::vector<std::string> titles{"No.", "Comment", "Footprint", "Qty", "Designator"};
    for (std::size_t c = 1; c <= 5; ++c) {
        EXPECT_EQ(ws.value(1, c), Value(titles[c - 1]));
        EXPECT_TRUE(ws.format(1, c).bold);
        EXPECT_EQ(ws.format(1, c).fill, sheet::rgb(255, 100, 100));
    }
    EXPECT_FALSE(ws.format(1, 6).fill);
    EXPECT_EQ(ws.value(2, 3), Value("0603")); // kept as text
    EXPECT_EQ(ws.value(3, 5), Value("R1"));
    EXPECT_EQ(ws.value(3, 1), Value("2")); // numbers go into text cells as their text
    EXPECT_EQ(ws.value(3, 4), Value("1"));
    EXPECT_TRUE(ws.format(3, 6).isText()); // the text format reaches column F
    EXPECT_FALSE(ws.format(4, 1).isText());
    EXPECT_EQ(ws.format(3, 5).bottom, sheet::Line::Medium);
    EXPECT_EQ(ws.format(2, 2).right, sheet::Line::Thin);

    const ToolState& st = h.state;
    EXPECT_EQ(st.PartCount, Value(2));
    EXPECT_EQ(st.CurRow, 3);
    EXPECT_EQ(st.XlApp, &h.excel);
    ASSERT_TRUE(st.BomTable.isArray());
    const Table& t = st.BomTable.table();
    ASSERT_EQ(t.rows(), 2u);
    ASSERT_EQ(t.cols(), 8u);
    EXPECT_EQ(t(2, 2), Value("10K"));
    EXPECT_EQ(t(1, 3), Value("0603"));
    EXPECT_TRUE(t(1, 8).isEmpty());
    EXPECT_TRUE(h.excel.visible);
}

TEST_F(Protel99seRun, EmptyFileStopsBeforeAnyWorkbook) {
    EXPECT_THROW(readNetlist(""), Error);
    EXPECT_EQ(h.ctx.readerBook, nullptr);
    EXPECT_EQ(h.excel.workbookCount(), 0u);
}

TEST_F(Protel99seRun, PrefixAnswers) {
    struct Case {
        const char* answer;
        std::int16_t before;
        std::int16_t after;
    };
    const Case cases[] = {{"2", 0, 2},   {"letters", 2, 2}, {"", 3, 3},   {"2.5", 0, 2},
                          {"3.5", 0, 4}, {"40000", 1, 1},   {" 1 ", 0, 1}};
    for (const auto& c : cases) {
        test::Harness fresh;
        fresh.state.PrefixMode = c.before;
        fresh.dialogs.answer("netlist", dir.write("p.net", "[\nR1\n0603\n1K\n]\n").string());
        fresh.dialogs.answer("prefix-mode", c.answer);
        fresh.ctx.software = "Protel99se";
        ASSERT_EQ(press(fresh.ctx, Button::CreateBom), Status::Done);
        EXPECT_EQ(fresh.state.PrefixMode, c.after) << '"' << c.answer << '"';
    }
}

TEST_F(Protel99seRun, DialogueTitleNamesTheSoftware) {
    for (const std::string sw : {"Protel99se", "Altium Designer"}) {
        test::Harness fresh;
        fresh.dialogs.answer("netlist", dir.write("a.net", "[\nR1\n0603\n1K\n]\n").string());
        fresh.ctx.software = sw;
        ASSERT_EQ(press(fresh.ctx, Button::CreateBom), Status::Done);
        EXPECT_EQ(fresh.dialogs.shown().front().text, "请选择" + sw + "的net文件");
    }
}

TEST_F(Protel99seRun, CancelEndsTheCommandNotTheProgram) {
    h.ctx.software = "Protel99se";
    EXPECT_EQ(press(h.ctx, Button::CreateBom), Status::Cancelled);
    EXPECT_EQ(h.excel.workbookCount(), 0u);
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST_F(Protel99seRun, UnreadableFileIsNamedAndMakesNoWorkbook) {
    h.dialogs.answer("netlist", (dir.path() / "missing.net").string());
    h.ctx.software = "Protel99se";
    EXPECT_EQ(press(h.ctx, Button::CreateBom), Status::Stopped);
    EXPECT_EQ(h.excel.workbookCount(), 0u);
    ASSERT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_NE(h.dialogs.messages()[0].find("missing.net"), std::string::npos);
}

TEST_F(Protel99seRun, LostDetailsAreSummedUpByKind) {
    h.dialogs.answer("netlist", dir.write("cut.net", "[\nC1\n0603\n1n\n]\n[\nC9\n0603").string());
    h.ctx.software = "Protel99se";
    ASSERT_EQ(press(h.ctx, Button::CreateBom), Status::Done);
    ASSERT_FALSE(h.dialogs.messages().empty());
    EXPECT_EQ(h.dialogs.messages()[0], "cut.net:\n1 component blocks cut short by the end of the file");
}

TEST_F(Protel99seRun, OneStrayByteInAUnicodeNetlistIsNamedAndGarblesNothing) {
    h.dialogs.answer("netlist", std::string(TALLOWIN_TEST_DATA) + "/protel99se_utf8_with_one_stray_byte.net");
    h.ctx.software = "Protel99se";
    ASSERT_EQ(press(h.ctx, Button::CreateBom), Status::Done);
    ASSERT_FALSE(h.dialogs.messages().empty());
    EXPECT_EQ(h.dialogs.messages()[0], "protel99se_utf8_with_one_stray_byte.net:\nbytes that are not UTF-8 "
                                       "replaced by \"\xEF\xBF\xBD\" on line 20");
    const sheet::Worksheet& raw = rawSheet();
    EXPECT_EQ(raw.value(2, 2), Value("100nF ±10%"));
    EXPECT_EQ(raw.value(3, 2), Value("10KΩ 电阻"));
    EXPECT_EQ(raw.value(4, 2), Value("4.7KΩ\xEF\xBF\xBD"));
    EXPECT_EQ(raw.value(5, 2), Value("运放LM358"));
}

TEST_F(Protel99seRun, LargeNetlistIsReadWhole) {
    std::string big;
    for (int i = 1; i <= 40000; ++i)
        big += "[\nR" + std::to_string(i) + "\n0603\n10K\n]\n";
    ASSERT_EQ(createBom(big), Status::Done);
    EXPECT_EQ(h.state.PartCount, Value(40000));
    EXPECT_EQ(h.state.CurRow, 40001);
    EXPECT_EQ(rawSheet().value(40001, 5), Value("R40000"));
}

} // namespace
} // namespace tw
