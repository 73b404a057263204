// Find part on a board and a schematic: which host the software box chooses, the last part let
// go, selection, view, side and sheet, the box emptied, and the messages.

#include "common/errors.h"
#include "hosts/pads/pads_hosts.h"
#include "support/test_support.h"
#include "tools/find.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Runs FindPart on a board, a schematic, both or neither, and checks what each search leaves
// behind. FindRun opens the wanted designs and sets the software text that picks the host; its
// find method fills the search box and runs the command. The tests then read the selection, view,
// layers and sheet from the documents, and LastFoundPart, MirrorAnswer and the box from the shared
// state. Several tests search twice, because a search must first release the part found by the one
// before.
const std::string kBoard = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_label_alignment_cases.asc";
const std::string kSchematic = std::string(TALLOWIN_TEST_DATA) + "/pads_logic_renumber_cases.txt";

// The harness must stay declared before the hosts reference, which is initialised from it. The
// hosts exist only because Pads::With is passed; a default harness has none to refer to.
struct FindRun {
    test::Harness h{std::filesystem::temp_directory_path(), Workspace::Pads::With};
    pads::PadsHosts& pads = *h.workspace.pads();

    // A host whose flag is false gets no document, and the tests use that as "not running".
    FindRun(bool board, bool schematic, const char* software) {
        h.ctx.software = software;
        if (board)
            pads.layout.open(kBoard);
        if (schematic)
            pads.logic.open(kSchematic);
    }
    pads::Document& board() { return *pads.layout.activeDocument(); }
    pads::Document& schematic() { return *pads.logic.activeDocument(); }
    // Sets the box each time because a successful search empties it. Errors are not caught here
    // and reach the test.
    void find(const std::string& text) {
        h.ctx.findText = text;
        FindPart(h.ctx);
    }
    // Returns names in the design's own order and selects nothing itself.
    std::vector<std::string> selected(pads::Document& doc) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < doc.componentCount(); ++i)
            if (doc.component(i).selected())
                out.push_back(doc.component(i).name());
        return out;
    }
    std::pair<bool, bool> topBottomVisible() {
        return {board().layerVisible("Top"), board().layerVisible("Bottom")};
    }
};

using Names = std::vector<std::string>;

TEST(FindPart, TwoLayoutSearchesInARowLetTheFirstPartGo) {
    FindRun run(true, false, "Layout");
    run.find("R1");
    EXPECT_EQ(run.selected(run.board()), Names{"R1"});
    run.find("R2");
    // The whole list is compared, so R1 still being selected would fail here.
    EXPECT_EQ(run.selected(run.board()), Names{"R2"});
    EXPECT_EQ(run.h.state.LastFoundPart, "R2");
    EXPECT_EQ(run.h.state.MirrorAnswer, Value("R2"));
    EXPECT_EQ(run.h.ctx.findText, "");
    EXPECT_TRUE(run.h.dialogs.shown().empty());
}

TEST(FindPart, LayoutShowsThePartsSideAndZoomsToIt) {
    struct Case {
        const char* find;
        const char* why;
        bool topVisible, bottomVisible;
        int activeLayer;
        bool zoomed; // the view is around the part
    };
    // A designator the design lacks behaves like an empty box: the bottom side is shown, but the
    // active layer stays 1 and the view does not move.
    const Case cases[] = {
        {"R1", "a top part", true, false, 1, true},
        {"R10", "a bottom part", false, true, 2, true},
        {"R99", "a designator the design lacks: the bottom side, nothing selected", false, true, 1, false},
        {"", "an empty box: the bottom side", false, true, 1, false},
    };
    for (const auto& c : cases) {
        FindRun run(true, false, "Layout");
        // A copy, not a reference, so it still holds the old view after the search.
        const pads::Extents whole = run.board().viewExtents();
        run.find(c.find);
        EXPECT_EQ(run.topBottomVisible(), std::make_pair(c.topVisible, c.bottomVisible)) << c.why;
        EXPECT_EQ(run.board().activeLayer(), c.activeLayer) << c.why;
        EXPECT_EQ(run.selected(run.board()).size(), c.zoomed ? 1u : 0u) << c.why;
        if (c.zoomed) {
            const pads::Component& part = run.board().component(c.find);
            const pads::Extents& v = run.board().viewExtents();
            // Zoomed means that the part's x lies inside the view and the view is less than 100
            // wide.
            EXPECT_TRUE(v.left <= part.positionX() && part.positionX() <= v.right && v.right - v.left < 100)
                << c.why;
        } else {
            EXPECT_EQ(run.board().viewExtents(), whole) << c.why;
        }
        // The searched text is remembered even when no part has it: after R99 this is "R99".
        EXPECT_EQ(run.h.state.LastFoundPart, c.find) << c.why;
        EXPECT_EQ(run.h.ctx.findText, "") << c.why;
    }
}

TEST(FindPart, EmptyLayoutBoxLetsTheLastPartGo) {
    // The word is found inside a longer software text, so "PADS Layout" picks the board.
    FindRun run(true, false, "PADS Layout");
    run.find("R1");
    run.find("");
    EXPECT_TRUE(run.selected(run.board()).empty());
    EXPECT_EQ(run.topBottomVisible(), std::make_pair(false, true));
}

TEST(FindPart, LogicSelectsShowsTheSheetAndZoomsToIt) {
    FindRun run(false, true, "Logic");
    // Starts on sheet 2 with a one-unit view, so the later checks can pass only if the search
    // itself changes the sheet and the view.
    run.schematic().activateSheet(2);
    run.schematic().setViewExtents({0, 0, 1, 1});
    run.find("U3");
    EXPECT_EQ(run.selected(run.schematic()), Names{"U3"});
    EXPECT_EQ(run.schematic().activeSheet(), 1);
    EXPECT_NE(run.schematic().viewExtents(), (pads::Extents{0, 0, 1, 1}));
    run.find("R5");
    EXPECT_EQ(run.selected(run.schematic()), Names{"R5"});
    EXPECT_EQ(run.h.state.LastFoundPart, "R5");
    EXPECT_EQ(run.h.ctx.findText, "");
}

TEST(FindPart, EmptyLogicBoxIsAMessageAndKeepsTheBox) {
    FindRun run(false, true, "Logic");
    run.find("R5");
    run.h.ctx.findText = "";
    // Caught by hand, because the text of the error is checked as well as its type.
    try {
        FindPart(run.h.ctx);
        ADD_FAILURE() << "no message";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "没有对应元件可以选择");
    }
    EXPECT_TRUE(run.selected(run.schematic()).empty()) << "the last part is let go first";
    // The two fields part ways on this path: LastFoundPart keeps R5, while MirrorAnswer has
    // already taken the empty text before the error is thrown.
    EXPECT_EQ(run.h.state.LastFoundPart, "R5");
    EXPECT_EQ(run.h.state.MirrorAnswer, Value(""));
}

TEST(FindPart, ChosenHostNotRunningIsItsMessageAndNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"Layout", "请打开Layout软件"},
        {"Logic", "请打开Logic软件"},
        {"Logic Layout", "请打开Layout软件"}, // Layout wins
    };
    for (const auto& [software, message] : cases) {
        FindRun run(false, false, software);
        run.h.ctx.findText = "R1";
        try {
            FindPart(run.h.ctx);
            ADD_FAILURE() << software;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message) << software;
        }
        // Box and state are as they were, so the host must be checked before any of them is
        // written.
        EXPECT_EQ(run.h.ctx.findText, "R1") << software;
        EXPECT_EQ(run.h.state.LastFoundPart, "") << software;
        EXPECT_TRUE(run.h.state.MirrorAnswer.isEmpty()) << software;
    }
}

TEST(FindPart, OtherSoftwareDoesNothing) {
    // Both designs are open, so the software text alone must stop the search.
    for (const char* software : {"Protel99se", "layout", "Altium Designer"}) {
        FindRun run(true, true, software);
        run.find("R1");
        EXPECT_TRUE(run.selected(run.board()).empty()) << software;
        EXPECT_TRUE(run.selected(run.schematic()).empty()) << software;
        EXPECT_EQ(run.h.ctx.findText, "R1") << software;
        EXPECT_TRUE(run.h.dialogs.shown().empty()) << software;
    }
}

TEST(FindPart, BothHostsSearchedSilentlyWhenNoSoftwareIsChosen) {
    struct Case {
        const char* software;
        bool board, schematic;
    };
    // The "choose software" text and an empty one mean the same: search whichever designs are
    // open.
    const Case cases[] = {
        {"选择软件", true, true}, {"", true, true}, {"", true, false}, {"", false, true}, {"", false, false},
    };
    for (const auto& c : cases) {
        FindRun run(c.board, c.schematic, c.software);
        // The schematic has no R10, and this must pass without a dialog. It also leaves the board
        // on its bottom side, so the second search has to switch it back to the top.
        run.find("R10"); // a bottom part of the board only
        run.find("R9");  // on both
        if (c.board) {
            EXPECT_EQ(run.selected(run.board()), Names{"R9"}) << c.board << c.schematic;
            EXPECT_EQ(run.topBottomVisible(), std::make_pair(true, false));
        }
        if (c.schematic) {
            EXPECT_EQ(run.selected(run.schematic()), Names{"R9"}) << c.board << c.schematic;
        }
        // With no design open nothing is searched, so the box keeps "R9" and LastFoundPart stays
        // empty.
        const bool any = c.board || c.schematic;
        EXPECT_EQ(run.h.state.LastFoundPart, any ? "R9" : "") << c.board << c.schematic;
        EXPECT_EQ(run.h.ctx.findText, any ? "" : "R9") << c.board << c.schematic;
        EXPECT_TRUE(run.h.dialogs.shown().empty());
    }
}

TEST(FindPart, SummaryNamesSidePositionLayersAndSheet) {
    FindRun run(true, true, "");
    run.find("R10");
    EXPECT_EQ(findSummary(run.h.ctx),
              (Names{"PADS Layout: R10 on the bottom side at 1500, 500", "active layer: 2 Bottom",
                     "visible layers: Bottom", "PADS Logic: no part \"R10\" found"}));
    run.h.ctx.software = "Logic";
    run.find("R7");
    // The schematic's line comes last in the summary, after the board's.
    EXPECT_EQ(findSummary(run.h.ctx).back(), "PADS Logic: R7 on sheet 1 MAIN");
}

} // namespace
} // namespace tw
