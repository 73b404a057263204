// Modify: which case the software text and the active sheet choose, what it changes in a PADS
// design, and how it rewrites a netlist's comment lines and nothing else.

#include "common/a1.h"
#include "common/errors.h"
#include "common/text_encoding.h"
#include "hosts/sheet/worksheet.h"
#include "tools/modify.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::activeSheet;
using test::PadsHarness;
using test::readFileBytes;
using Rows = std::vector<std::vector<std::string>>;

const std::filesystem::path kData = TALLOWIN_TEST_DATA;
const std::string kBoard = "pads_layout_top_and_bottom_at_x12_5.asc"; // R1 10K, R2 empty, R3 none
const std::string kSchematic = "pads_logic_gates_and_values.txt";     // U1 LM358, R1 empty, C1 none

const std::vector<std::string> kBomHeading = {"No.", "Value", "Decal", "Qty", "Designator"};
const std::vector<std::string> kCompareHeading = {"No.", "xls序号", "xls封装", "xls参数",
                                                  "",    "PCB序号", "PCB封装", "PCB参数"};

// Runs Modify the way the routing does: an error becomes the message.
void runModify(test::Harness& h) {
    try {
        Command3(h.ctx);
    } catch (const Error& e) {
        h.dialogs.notify(e.what());
    }
}

std::string lastMessage(const test::Harness& h) {
    const auto m = h.dialogs.messages();
    return m.empty() ? std::string() : m.back();
}

std::vector<std::string> selectedParts(pads::Document& doc) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < doc.componentCount(); ++i)
        if (doc.component(i).selected())
            out.push_back(doc.component(i).name());
    return out;
}

TEST(Modify, NoCaseForTheSoftwareAndSheetGivesTheMessage) {
    struct Case {
        const char* software;
        const char* sheet;
        bool excelRuns;
        bool designOpen;
    };
    const Case cases[] = {
        {"Altium Designer", "BOM Report", true, true}, // only "Protel99se" reaches a netlist
        {"Layout", "bom report", true, true},          // the sheet name counts case
        {"Layout", "BOM Report ", true, true},
        {"layout", "BOM Report", true, true}, // the word counts case
        {"Protel99se", "List Report", true, true},
        {"Layout", "Parts", true, true},
        {"Layout", "BOM Report", false, true}, // no spreadsheet host
        {"Layout", "BOM Report", true, false}, // no design open in PADS Layout
        {"Logic", "BOM Report", true, true},   // PADS Logic does not run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.software) + " / " + c.sheet);
        PadsHarness run;
        if (c.designOpen)
            run.open(kData / kBoard);
        if (c.excelRuns)
            activeSheet(run.h, c.sheet, {kBomHeading, {"1", "22K", "R0603", "1", "R1"}});
        run.h.ctx.software = c.software;
        runModify(run.h);
        EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{kModifyNoCase});
        EXPECT_EQ(readFileBytes(run.copy), run.original);
        if (c.designOpen) {
            EXPECT_FALSE(run.pads.layout.activeDocument()->modified());
        }
    }
}

struct DesignCase {
    const char* name;
    std::string design;
    std::string software;
    std::string sheet;
    Rows rows;
    std::string message;
    std::vector<std::string> selected;
    std::string attribute;
    std::vector<std::pair<std::string, std::string>> after; // designator, value; "-" for none
};

TEST(Modify, ChangesOnlyThePartsWhoseValueDiffers) {
    const std::vector<DesignCase> cases = {
        {"a row of three parts, one already holding the value",
         kBoard,
         "Layout",
         "BOM Report",
         {kBomHeading, {"1", "10K", "R0603", "3", "R1,R2,R3"}},
         "PCB文档修改了2个元件属性",
         {"R2", "R3"},
         "Value",
         {{"R1", "10K"}, {"R2", "10K"}, {"R3", "10K"}}},
        {"every value already matches",
         kBoard,
         "Layout",
         "BOM Report",
         {kBomHeading, {"1", "10K", "R0603", "1", "R1"}, {"2", "", "R0603", "1", "R2"}},
         "PCB文档修改了0个元件属性",
         {},
         "Value",
         {{"R1", "10K"}, {"R2", ""}, {"R3", "-"}}},
        {"empty and untrimmed designators, and one the design lacks",
         kBoard,
         "Layout",
         "BOM Report",
         {kBomHeading, {"1", "4.7K", "R0603", "3", "R1,, R2,R9,"}, {"2", "1K", "", "1", ""}},
         "PCB文档修改了1个元件属性",
         {"R1"},
         "Value",
         {{"R1", "4.7K"}, {"R2", ""}, {"R3", "-"}}},
        {"the List Report writes the manufacturer, not the value",
         kBoard,
         "Layout",
         "List Report",
         {{"No.", "Comment", "Footprint", "Qty", "Designator", "Manufacturer #1"},
          {"1", "99K", "R0603", "1", "R1", "Murata"},
          {"2", "99K", "R0603", "1", "R2", "Murata"},
          {"3", "99K", "R0603", "1", "R3", "\"Yageo\""}},
         "PCB文档修改了3个元件属性",
         {"R1", "R2", "R3"},
         "Manufacturer #1",
         {{"R1", "Murata"}, {"R2", "Murata"}, {"R3", "\"Yageo\""}}},
        {"a Compare sheet takes the BOM value of rows placed beside their BOM row only",
         kBoard,
         "MyLayout 2.0",
         "Compare",
         {kCompareHeading,
          {"1", "R1", "R0603", "22K", "", "R1", "R0603", "10K"},
          {"2", "R2", "R0603", "33K", "", "R3", "R0603", ""}, // a repeat appended on a BOM row
          {"3", "", "", "", "", "R2", "R0603", ""}},          // a design-only part
         "PCB文档修改了1个元件属性",
         {"R1"},
         "Value",
         {{"R1", "22K"}, {"R2", ""}, {"R3", "-"}}},
        {"a schematic: a gate's value, an empty one, a missing one",
         kSchematic,
         "Logic",
         "BOM Report",
         {kBomHeading, {"1", "LM358", "SO8", "1", "U1"}, {"2", "1K", "0603", "2", "R1,C1"}},
         "SCH文档修改了2个元件属性",
         {"R1", "C1"},
         "Value",
         {{"U1", "LM358"}, {"R1", "1K"}, {"C1", "1K"}}},
        {"a schematic from a Compare sheet",
         kSchematic,
         "Logic",
         "Compare",
         {kCompareHeading, {"1", "U1", "SO8", "LM324", "", "U1", "SO8", "LM358"}},
         "SCH文档修改了1个元件属性",
         {"U1"},
         "Value",
         {{"U1", "LM324"}, {"R1", ""}, {"C1", "-"}}},
    };
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(c.name);
        PadsHarness run;
        pads::Document& doc = run.open(kData / c.design);
        activeSheet(run.h, c.sheet, c.rows);
        run.h.ctx.software = c.software;
        runModify(run.h);
        EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(selectedParts(doc), c.selected);
        EXPECT_EQ(doc.modified(), !c.selected.empty());
        const auto reloaded = run.saveAndReload();
        for (const auto& [ref, value] : c.after)
            EXPECT_EQ(reloaded->component(ref).attribute(c.attribute).value_or("-"), value) << ref;
    }
}

TEST(Modify, AValueWithALineBreakIsRefusedNamingThePart) {
    PadsHarness run;
    pads::Document& doc = run.open(kData / kBoard);
    activeSheet(run.h, "BOM Report",
                {kBomHeading, {"1", "4.7K\n1%", "R0603", "1", "R2"}, {"2", "1K", "", "1", "R3"}});
    run.h.ctx.software = "Layout";
    runModify(run.h);
    const auto m = run.h.dialogs.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(m[0].find("R2"), std::string::npos) << m[0];
    EXPECT_NE(m[0].find("line break"), std::string::npos) << m[0];
    EXPECT_EQ(m[1], "PCB文档修改了1个元件属性");
    EXPECT_EQ(selectedParts(doc), std::vector<std::string>{"R3"});
    EXPECT_EQ(doc.component("R2").attribute("Value"), "");
}

// A value cell merged over several rows, as a spreadsheet leaves it, gives its value to each.
TEST(Modify, AMergedValueCellCountsForEveryRowOfTheMerge) {
    PadsHarness run;
    run.open(kData / kBoard);
    sheet::Worksheet& ws = activeSheet(
        run.h, "BOM Report", {kBomHeading, {"1", "22K", "R0603", "1", "R1"}, {"2", "", "R0603", "1", "R2"}});
    ws.merge(*parseRange("B2:B3"));
    run.h.ctx.software = "Layout";
    runModify(run.h);
    EXPECT_EQ(lastMessage(run.h), "PCB文档修改了2个元件属性");
    const auto reloaded = run.saveAndReload();
    EXPECT_EQ(reloaded->component("R1").attribute("Value"), "22K");
    EXPECT_EQ(reloaded->component("R2").attribute("Value"), "22K");
}

// The netlist cases.

struct NetlistRun {
    test::Harness h;
    test::ScratchDir dir;
    std::filesystem::path file;
    std::string before;

    NetlistRun(const std::string& bytes, const std::string& sheet, const Rows& rows, bool pickFile = true) {
        before = bytes;
        file = dir.write("design.net", bytes);
        activeSheet(h, sheet, rows);
        h.ctx.software = "Protel99se";
        if (pickFile)
            h.dialogs.answer("netlist", file.string());
    }
    std::string after() const { return readFileBytes(file); }
    std::vector<std::string> lines() const { return test::splitLines(after()); }
};

TEST(ModifyNetlist, CommentLinesTakeTheBomValues) {
    const std::string net = test::netlistOf({{"R1", "0805", "10K"},
                                             {"C1", "R2", "100nF"}, // a footprint equal to a designator
                                             {"R2", "0805", "1K"},
                                             {"R1", "0805", "1K"}, // R1 once more, further down
                                             {"U1", "SO8", "LM358"}});
    struct Case {
        const char* name;
        std::string sheet;
        Rows rows;
        std::string message;
        std::vector<std::size_t> changed; // line indices
    };
    const std::vector<Case> cases = {
        {"a comment already equal: the search goes on to the next R1",
         "BOM Report",
         {kBomHeading, {"1", "10K", "0805", "2", "R1,R2"}},
         "修改了2个元件属性",
         {19, 27}},
        {"a designator the netlist lacks, an empty one, and values already there",
         "BOM Report",
         {kBomHeading, {"1", "LM358", "SO8", "1", "U1,,R9"}, {"2", "", "", "0", ""}},
         "修改了0个元件属性",
         {}},
        {"a row naming a part twice changes it once per differing entry",
         "BOM Report",
         {kBomHeading, {"1", "47K", "0805", "3", "R1,R1,R1"}},
         "修改了2个元件属性",
         {3, 27}},
        {"a Compare sheet: only rows beside their BOM row",
         "Compare",
         {kCompareHeading,
          {"1", "U1", "SO8", "LM324", "", "U1", "SO8", "LM358"},
          {"2", "R2", "0805", "2K", "", "C1", "R2", "100nF"},
          {"3", "", "", "", "", "R1", "0805", "10K"}},
         "修改了1个元件属性",
         {35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetlistRun run(net, c.sheet, c.rows);
        const auto inode = test::inodeOf(run.file);
        runModify(run.h);
        EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(test::changedCommentLines(run.before, run.after()), c.changed);
        if (c.changed.empty()) {
            EXPECT_EQ(test::inodeOf(run.file), inode)
                << "a netlist in which nothing changed is not rewritten";
        }
    }
}

// What the run leaves is the file written: no table of its lines stays in the shared state.
TEST(ModifyNetlist, LeavesTheFileWrittenAndNoTableOfItsLines) {
    const std::string net = test::netlistOf({{"R1", "0805", "10K"}, {"R2", "0805", "1K"}});
    NetlistRun run(net, "BOM Report", {kBomHeading, {"1", "2K", "0805", "1", "R2"}});
    run.h.state.PartArray = Value(Table(2, 13)); // as a Layout BOM run leaves it
    runModify(run.h);
    EXPECT_EQ(test::differingLines(run.before, run.after()), std::vector<std::size_t>{11});
    EXPECT_EQ(run.lines()[11], "2K");
    EXPECT_EQ(run.h.state.PartArray.kind(), Value::Kind::Empty);
}

TEST(Modify, LogsExactlyTheValuesItChanges) {
    {
        SCOPED_TRACE("a design: a part that has the value, one with an empty value, one with none");
        PadsHarness run;
        run.open(kData / kBoard);
        activeSheet(run.h, "BOM Report", {kBomHeading, {"1", "10K", "R0603", "3", "R1,R2,R3"}});
        run.h.ctx.software = "Layout";
        runModify(run.h);
        EXPECT_EQ(run.h.ctx.changes, (ChangeLog{{"R2", "Value", "", "10K"}, {"R3", "Value", "", "10K"}}));
    }
    {
        SCOPED_TRACE("a netlist: the comment lines by their number");
        NetlistRun run(test::netlistOf({{"R1", "0805", "10K"}, {"R2", "0805", "1K"}, {"U1", "SO8", "LM358"}}),
                       "BOM Report",
                       {kBomHeading, {"1", "2K", "0805", "2", "R2,R1"}, {"2", "LM358", "", "1", "U1"}});
        runModify(run.h);
        EXPECT_EQ(run.h.ctx.changes,
                  (ChangeLog{{"R1", "line 4", "10K", "2K"}, {"R2", "line 12", "1K", "2K"}}));
    }
}

TEST(ModifyNetlist, StructureDecidesWhatIsAComment) {
    // A short entry shifts every later entry by a line; a "]" and a blank line equal to no
    // comment; the nets after "(" are never entries.
    const std::string net = "[\r\nR7\r\n0805\r\n]\r\n"                            // 0-3: no comment line
                            "[\r\nR1\r\n0805\r\n1K\r\n\r\n\r\n\r\n]\r\n"          // 4-11: comment on 7
                            "[\r\nR2\r\n0805\r\n2K\r\nextra\r\n\r\n\r\n\r\n]\r\n" // 12-20: comment on 15
                            "(\r\nNET1\r\nR1-1\r\n[\r\nR2\r\nX\r\nY\r\n]\r\n)\r\n";
    NetlistRun run(net, "BOM Report",
                   {kBomHeading, {"1", "10K", "", "3", "R1,R2,R7"}, {"2", "", "", "1", "]"}});
    runModify(run.h);
    EXPECT_EQ(run.h.dialogs.messages(),
              (std::vector<std::string>{"R7: its netlist entry ends before a comment line; not written",
                                        "修改了2个元件属性"}));
    EXPECT_EQ(test::changedCommentLines(run.before, run.after()), (std::vector<std::size_t>{7, 15}));
    EXPECT_EQ(run.lines()[7], "10K");
    EXPECT_EQ(run.lines()[15], "10K");
}

TEST(ModifyNetlist, EncodingLineEndsAndEveryOtherByteKept) {
    // GB18030 text, LF line ends, no end on the last line.
    const std::string gbResistor = "\xb5\xe7\xd7\xe8"; // 电阻
    const std::string net =
        "[\nR1\n0805\n" + gbResistor + "\n\n\n\n]\n[\nR2\n0805\n1K\n\n\n\n]\n(\nGND\nR1-1\n)";
    NetlistRun run(net, "BOM Report", {kBomHeading, {"1", "电容", "", "1", "R2"}});
    runModify(run.h);
    EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{"修改了1个元件属性"});
    EXPECT_EQ(test::changedCommentLines(run.before, run.after()), (std::vector<std::size_t>{11}));
    std::string expected = net;
    expected.replace(expected.find("1K"), 2, "\xb5\xe7\xc8\xdd"); // 电容 in GB18030
    EXPECT_EQ(run.after(), expected);
}

// New text goes in the encoding the file was read in: GB18030 for plain ASCII, as for GBK text
// above, UTF-8 for UTF-8 text. Text that encoding cannot hold is refused, naming the part.
TEST(Modify, NewValuesAreWrittenInTheFilesEncoding) {
    const Rows rows = {kBomHeading, {"1", "中文值", "", "1", "R1"}, {"2", "\xFF", "", "1", "R2"}};
    const std::string ascii = test::netlistOf({{"R1", "0805", "10K"}, {"R2", "0805", "1K"}});
    const std::string utf8 = test::netlistOf({{"R1", "0805", "10K"}, {"R2", "0805", "电阻"}});
    for (const auto& [net, encoding] :
         {std::pair{ascii, Encoding::Gb18030}, std::pair{utf8, Encoding::Utf8}}) {
        SCOPED_TRACE(encodingName(encoding));
        NetlistRun run(net, "BOM Report", rows);
        runModify(run.h);
        const auto m = run.h.dialogs.messages();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].rfind("R2: ", 0), 0u) << m[0];
        EXPECT_NE(m[0].find(std::string("cannot be written in ") + encodingName(encoding)), std::string::npos)
            << m[0];
        EXPECT_EQ(m[1], "修改了1个元件属性");
        EXPECT_EQ(test::splitLines(run.after())[3], fromUtf8("中文值", encoding));
        EXPECT_EQ(test::changedCommentLines(run.before, run.after()), std::vector<std::size_t>{3});
    }
    PadsHarness run;
    run.open(kData / kBoard);
    activeSheet(run.h, "BOM Report", rows);
    run.h.ctx.software = "Layout";
    runModify(run.h);
    EXPECT_EQ(lastMessage(run.h), "PCB文档修改了1个元件属性");
    const auto reloaded = run.saveAndReload();
    EXPECT_EQ(reloaded->component("R1").attribute("Value"), "中文值");
    EXPECT_NE(readFileBytes(run.copy).find(fromUtf8("Value 中文值", Encoding::Gb18030)), std::string::npos);
}

TEST(ModifyNetlist, ANetlistBeyond65536LinesIsWrittenBackWhole) {
    std::vector<std::array<std::string, 3>> parts;
    for (int i = 1; i <= 9000; ++i)
        parts.push_back({"R" + std::to_string(i), "0603", "1K"});
    const std::string net = test::netlistOf(parts);
    NetlistRun run(net, "BOM Report", {kBomHeading, {"1", "2K", "0603", "2", "R1,R9000"}});
    runModify(run.h);
    EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{"修改了2个元件属性"});
    ASSERT_GT(test::splitLines(net).size(), 65536u);
    EXPECT_EQ(test::changedCommentLines(run.before, run.after()),
              (std::vector<std::size_t>{3, 8 * 8999 + 3}));
}

TEST(ModifyNetlist, RefusedValuesAndUnwritableFilesLeaveTheFileAsItWas) {
    const std::string net = test::netlistOf({{"R1", "0805", "10K"}, {"R2", "0805", "1K"}});
    struct Case {
        const char* name;
        std::string value;
        std::string says; // in the first message
    };
    const Case cases[] = {
        {"a line break", "1K\n5%", "R1"},
        {"a line that would start the nets", "(", "entry bracket"},
        {"a line that would end the entry", "]", "R1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetlistRun run(net, "BOM Report", {kBomHeading, {"1", c.value, "", "1", "R1"}});
        runModify(run.h);
        const auto m = run.h.dialogs.messages();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_NE(m[0].find(c.says), std::string::npos) << m[0];
        EXPECT_EQ(m[1], "修改了0个元件属性");
        EXPECT_EQ(run.after(), run.before);
    }
    {
        SCOPED_TRACE("a file that cannot be read");
        NetlistRun run(net, "BOM Report", {kBomHeading, {"1", "2K", "", "1", "R1"}});
        std::filesystem::remove(run.file);
        runModify(run.h);
        ASSERT_EQ(run.h.dialogs.messages().size(), 1u);
        EXPECT_NE(lastMessage(run.h).find("design.net"), std::string::npos) << lastMessage(run.h);
        EXPECT_FALSE(std::filesystem::exists(run.file));
    }
    {
        SCOPED_TRACE("a cancelled dialogue ends quietly");
        NetlistRun run(net, "BOM Report", {kBomHeading, {"1", "2K", "", "1", "R1"}}, false);
        EXPECT_THROW(Command3(run.h.ctx), Cancelled);
        EXPECT_TRUE(run.h.dialogs.messages().empty());
        EXPECT_EQ(run.after(), run.before);
    }
}

} // namespace
} // namespace tw
