// PADS-Protel: the board's values carried into the comment lines of the converted design's
// netlist, only where a component entry names the part; the questions and messages on the way.

#include "common/errors.h"
#include "tools/pads_protel.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::PadsHarness;
using test::readFileBytes;

const std::filesystem::path kData = TALLOWIN_TEST_DATA;
// R1 holds Value 1K, R2 none of its own nor from its part type, C1 100nF.
const std::string kBoard = "pads_layout_comment_own_and_from_part_type.asc";
const char* const kFinish = "Finish Netlist Check ";
const char* const kConfirm = "请确定打开的pcb文件,是由PADS转换成Protel99se或者Altium Designer的pcb源文件.";

struct CheckRun {
    PadsHarness run;
    std::filesystem::path net;
    std::string before;

    explicit CheckRun(const std::string& netlist, bool boardOpen = true) {
        before = netlist;
        net = run.dir.write("converted.net", netlist);
        if (boardOpen)
            run.open(kData / kBoard);
        run.h.dialogs.answer("netlist", net.string());
    }
    // Runs the check the way the routing does: an error becomes the message, a cancel ends quietly.
    void check() {
        try {
            Command4(run.h.ctx);
        } catch (const Error& e) {
            run.h.dialogs.notify(e.what());
        } catch (const Cancelled&) {
        }
    }
    std::string after() const { return readFileBytes(net); }
};

TEST(PadsProtel, CommentLinesTakeTheBoardValues) {
    const std::string netlist = test::netlistOf({{"R1", "0603", "X"},
                                                 {"R2", "0603", "4.7K"},
                                                 {"R9", "0603", "R2"}, // only in the netlist
                                                 {"C1", "0603", "100nF"}});
    CheckRun c(netlist);
    c.run.h.dialogs.answer(question::kConfirmBoard, "yes");
    c.check();
    EXPECT_EQ(c.run.h.dialogs.messages(), (std::vector<std::string>{kConfirm, kFinish}));
    const auto changed = test::differingLines(c.before, c.after());
    EXPECT_EQ(changed, (std::vector<std::size_t>{3, 11}));
    const auto lines = test::splitLines(c.after());
    EXPECT_EQ(lines[3], "1K") << "the designator on line 1, its value on line 3";
    EXPECT_EQ(lines[11], "") << "a part without a Value empties its comment";
    EXPECT_EQ(lines[19], "R2") << "a designator only in the netlist keeps its comment";
    EXPECT_EQ(lines[21], "") << "the line two below a comment equal to a designator is left alone";
    EXPECT_TRUE(c.run.h.excel.running());
    EXPECT_FALSE(c.run.pads.layout.activeDocument()->modified());
}

TEST(PadsProtel, ByStructureNotByOddLines) {
    // A short entry first: every later designator stands on an even line, and the odd-line rule
    // would write R1's value over the "[" on line 3.
    const std::string netlist = "[\r\nR1\r\n]\r\n"                                    // 0-2
                                "[\r\nR2\r\n0603\r\nold\r\n\r\n\r\n\r\n]\r\n"         // 3-10: comment on 6
                                "[\r\nC1\r\n0603\r\n1nF\r\nmore\r\n\r\n\r\n\r\n]\r\n" // 11-19: comment on 14
                                "(\r\nR1\r\nR2\r\n[\r\nC1\r\nx\r\ny\r\n)\r\n";
    CheckRun c(netlist);
    c.run.h.dialogs.answer(question::kConfirmBoard, "yes");
    c.check();
    EXPECT_EQ(c.run.h.dialogs.messages(),
              (std::vector<std::string>{
                  kConfirm, "R1: its netlist entry ends before a comment line; not written", kFinish}));
    EXPECT_EQ(test::differingLines(c.before, c.after()), (std::vector<std::size_t>{6, 14}));
    const auto lines = test::splitLines(c.after());
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[14], "100nF");
}

TEST(PadsProtel, StopsWithoutWritingWhenNotConfirmedOrNoParts) {
    const std::string netlist = test::netlistOf({{"R1", "0603", "X"}});
    struct Case {
        const char* name;
        std::string confirm; // "" leaves the question unanswered
        bool boardOpen;
        std::string design;                // answer to the board dialogue when PADS does not run
        std::vector<std::string> messages; // shown
    };
    const std::vector<Case> cases = {
        {"answered No", "no", true, "", {kConfirm}},
        {"unanswered: No", "", true, "", {kConfirm}},
        {"PADS not running, the board dialogue cancelled", "", false, "", {"\n  No Components !!!"}},
        {"PADS not running, a board without parts",
         "",
         false,
         (kData / "pads_layout_without_parts.asc").string(),
         {"pads_layout_without_parts.asc\n  No Components !!!"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CheckRun c(netlist, k.boardOpen);
        if (!k.confirm.empty())
            c.run.h.dialogs.answer(question::kConfirmBoard, k.confirm);
        if (!k.design.empty())
            c.run.h.dialogs.answer("design", k.design);
        const auto inode = test::inodeOf(c.net);
        c.check();
        EXPECT_EQ(c.run.h.dialogs.messages(), k.messages);
        EXPECT_EQ(c.after(), c.before);
        EXPECT_EQ(test::inodeOf(c.net), inode);
    }
}

// What the check leaves is the file, written or not: no table of its lines stays in the shared
// state, whether the check stops or ends.
TEST(PadsProtel, LeavesTheFileAndNoTableOfItsLines) {
    const std::string netlist = test::netlistOf({{"R1", "0603", "X"}});
    for (const char* confirm : {"no", "yes"}) {
        SCOPED_TRACE(confirm);
        CheckRun c(netlist);
        c.run.h.state.PartArray = Value(Table(2, 13)); // as a Layout BOM run leaves it
        c.run.h.dialogs.answer(question::kConfirmBoard, confirm);
        c.check();
        const bool yes = std::string(confirm) == "yes";
        EXPECT_EQ(test::differingLines(c.before, c.after()),
                  yes ? std::vector<std::size_t>{3} : std::vector<std::size_t>{});
        EXPECT_EQ(test::splitLines(c.after())[3], yes ? "1K" : "X");
        EXPECT_EQ(c.run.h.state.PartArray.kind(), Value::Kind::Empty);
    }
}

TEST(PadsProtel, OpensTheBoardWhenPadsDoesNotRun) {
    CheckRun c(test::netlistOf({{"C1", "0603", "?"}}), false);
    c.run.h.dialogs.answer("design", (kData / kBoard).string());
    c.check();
    EXPECT_EQ(c.run.h.dialogs.messages(), std::vector<std::string>{kFinish});
    EXPECT_TRUE(c.run.pads.layout.running());
    EXPECT_EQ(test::splitLines(c.after())[3], "100nF");
}

TEST(PadsProtel, NetlistProblemsStopBeforePadsIsAsked) {
    {
        SCOPED_TRACE("cancelled");
        PadsHarness fresh;
        fresh.open(kData / kBoard);
        EXPECT_THROW(Command4(fresh.h.ctx), Cancelled);
        EXPECT_TRUE(fresh.h.dialogs.messages().empty());
    }
    {
        SCOPED_TRACE("missing");
        PadsHarness fresh;
        fresh.open(kData / kBoard);
        fresh.h.dialogs.answer("netlist", (fresh.dir.path() / "gone.net").string());
        fresh.h.dialogs.answer(question::kConfirmBoard, "yes");
        EXPECT_THROW(Command4(fresh.h.ctx), Error);
        EXPECT_TRUE(fresh.h.dialogs.messages().empty()) << "the board question is not asked";
    }
    {
        SCOPED_TRACE("nothing to change: not rewritten");
        CheckRun c(test::netlistOf({{"R1", "0603", "1K"}, {"C1", "0603", "100nF"}}));
        c.run.h.dialogs.answer(question::kConfirmBoard, "yes");
        const auto inode = test::inodeOf(c.net);
        c.check();
        EXPECT_EQ(c.run.h.dialogs.messages().back(), kFinish);
        EXPECT_EQ(test::inodeOf(c.net), inode);
    }
}

} // namespace
} // namespace tw
