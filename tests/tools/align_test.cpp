// Align labels on a board of shaped cases: the connector and ordinary rules, the pin-row turns,
// the messages, and what the saved board holds; then the real exports.

#include "common/errors.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "support/sample_test.h"
#include "support/test_support.h"
#include "tools/align.h"
#include "tools/saved_design_lines.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Runs AlignLabels on selected parts of sample boards and checks label geometry, messages, the
// change log and the saved bytes. AlignRun prepares the shared state: an open board, the software
// text and a scripted answer to the question which label to centre. A test then selects parts,
// runs the command once and reads the labels back through the document. The file tests go on to
// save, and compare the copy with the untouched source line by line.
const std::string kCases = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_label_alignment_cases.asc";
const std::string kMetric = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_metric_one_resistor.asc";

// The answer is scripted before the command runs: "yes" aligns the "Ref.Des." labels and "no" the
// "Value" labels. Saving goes to the harness's copy, so the test data file can still be read as
// the state before.
struct AlignRun : test::PadsHarness {
    explicit AlignRun(const std::filesystem::path& file, const char* answer = "yes") {
        open(file);
        h.ctx.software = "Layout";
        h.dialogs.answer(question::kCenterRefDes, answer);
    }
    // Dereferences the active document, so it must not be called once the host has quit.
    pads::Document& doc() { return *pads.layout.activeDocument(); }
    // Finds the label by its text and returns the first match as a reference into the open
    // document. A missing label throws, so a wrong name stops the test instead of yielding a null
    // pointer.
    pads::Label& label(const char* ref, const char* name) {
        for (pads::Label& l : doc().component(ref).labels())
            if (l.text() == name)
                return l;
        throw Error(std::string("no label ") + name);
    }
    // Adds to the selection and clears nothing, so repeated calls build up the set the command
    // works on.
    void select(std::initializer_list<const char*> refs) {
        for (const char* r : refs)
            doc().component(r).setSelected(true);
    }
    // Needs at least one message: calling back() on an empty list is undefined.
    std::string lastMessage() const { return h.dialogs.messages().back(); }
};

TEST(AlignLabels, ChosenLabelIsSizedCentredRightReadingAndTurnedAlongThePins) {
    struct Case {
        const char* ref;
        const char* why;
        double orientation; // of the chosen label, after
    };
    // The pins decide the turn. Two pins in a column give 90, two pins at one point or three pins
    // give 0, and a diagonal pair leaves the label at its 45. R2 shows that the part's own turn on
    // the board counts.
    const Case cases[] = {
        {"R1", "a column of two pins", 90},
        {"R2", "a row of two pins turned 90 on the board: a column", 90},
        {"R3", "both pins at one point", 0},
        {"R4", "a diagonal pair keeps the label's turn", 45},
        {"U1", "three pins", 0},
        {"con1", "lower-case con is an ordinary part", 0},
    };
    // All six parts go through one call, which is why the message at the end counts 6.
    AlignRun run(kCases);
    for (const auto& c : cases)
        run.select({c.ref});
    AlignLabels(run.h.ctx);
    for (const auto& c : cases) {
        const pads::Component& part = run.doc().component(c.ref);
        const pads::Label& l = run.label(c.ref, "Ref.Des.");
        EXPECT_NEAR(l.orientation(), c.orientation, 1e-9) << c.ref << ": " << c.why;
        EXPECT_NEAR(l.positionX(), part.centerX(), 1e-6) << c.ref;
        EXPECT_NEAR(l.positionY(), part.centerY(), 1e-6) << c.ref;
        // Sizes are in the board's units, mils here: 40 high with a 2.5 line.
        EXPECT_NEAR(l.height(), 40, 1e-9) << c.ref;
        EXPECT_NEAR(l.lineWidth(), 2.5, 1e-9) << c.ref;
        EXPECT_EQ(l.horzJustification(), pads::Justify::HCenter) << c.ref;
        EXPECT_EQ(l.vertJustification(), pads::Justify::VCenter) << c.ref;
        EXPECT_EQ(l.rightReading(), pads::RightReading::Orthogonal) << c.ref;
        // An ordinary part's other label stays as it was.
        const pads::Label& v = run.label(c.ref, "Value");
        // The label that was not chosen keeps its 45 degrees relative to the part, so the expected
        // angle includes the part's turn: for a part turned 90 it is 135.
        EXPECT_NEAR(v.orientation(), 45 + part.orientation(), 1e-9) << c.ref;
        EXPECT_NEAR(v.height(), 60, 1e-9) << c.ref;
    }
    EXPECT_EQ(run.lastMessage(), "PCB调整了6个元件 Ref.Des. 的位置!!!");
}

TEST(AlignLabels, ConnectorsGoToTheirPinRowMiddleOrOriginAndTurnEveryLabel) {
    struct Case {
        const char* ref;
        const char* why;
        double x, y;        // where the chosen label goes
        double orientation; // every label
    };
    // J1 and J2 stand on either side of the pin limit: 31 pins use the middle of the row, 30 pins
    // the part's origin. The names show that a J anywhere makes a connector, and that upper-case
    // CON does too, unlike con1 in the test above.
    const Case cases[] = {
        {"J1", "31 pins: the middle of pin 1 and pin 31", 2500, 1000, 0},
        {"J2", "30 pins: the part's origin", 1000, 2000, 90},
        {"JP1", "J in the name: a connector", 500, 500, 90},
        {"SJ3", "J in the name: a connector", 700, 500, 0},
        {"CON5", "one pin: no second pin to compare, turned to 0", 1100, 500, 0},
    };
    // "no" makes "Value" the chosen label, so "Ref.Des." is the other one here.
    AlignRun run(kCases, "no");
    for (const auto& c : cases)
        run.select({c.ref});
    AlignLabels(run.h.ctx);
    for (const auto& c : cases) {
        const pads::Label& chosen = run.label(c.ref, "Value");
        EXPECT_NEAR(chosen.positionX(), c.x, 1e-6) << c.ref << ": " << c.why;
        EXPECT_NEAR(chosen.positionY(), c.y, 1e-6) << c.ref << ": " << c.why;
        EXPECT_NEAR(chosen.height(), 40, 1e-9) << c.ref;
        EXPECT_EQ(chosen.horzJustification(), pads::Justify::HCenter) << c.ref;
        EXPECT_NEAR(chosen.orientation(), c.orientation, 1e-9) << c.ref;
        // The other label is turned too, neither moved nor resized.
        const pads::Label& other = run.label(c.ref, "Ref.Des.");
        EXPECT_NEAR(other.orientation(), c.orientation, 1e-9) << c.ref;
        EXPECT_NEAR(other.height(), 50, 1e-9) << c.ref;
        // The other label started 10 to the right of the part's origin and must still be there,
        // whatever its new turn.
        EXPECT_NEAR(other.positionX(), run.doc().component(c.ref).positionX() + 10, 1e-6) << c.ref;
        EXPECT_EQ(other.horzJustification(), pads::Justify::Left) << c.ref;
    }
    EXPECT_EQ(run.lastMessage(), "PCB调整了5个元件 Value 的位置!!!");
}

TEST(AlignLabels, CountsSelectedPartsWithLabelsOnly) {
    struct Case {
        std::vector<const char*> selected;
        const char* message;
    };
    // R9 is selected in the last case as well but has no labels, so three selected parts count as
    // 2.
    const Case cases[] = {
        {{}, "  No Parts Changed ."},
        {{"R9"}, "  No Parts Changed ."}, // a part without labels
        {{"R9", "R10", "U1"}, "PCB调整了2个元件 Ref.Des. 的位置!!!"},
    };
    for (const auto& c : cases) {
        // A new run for each case keeps the selection and the modified flag of one case out of the
        // next.
        AlignRun run(kCases);
        for (const char* r : c.selected)
            run.select({r});
        AlignLabels(run.h.ctx);
        EXPECT_EQ(run.lastMessage(), c.message);
        // The document may count as modified only when a part was counted. The std::string is
        // needed because comparing two char pointers would compare addresses, not text.
        EXPECT_EQ(run.doc().modified(), std::string(c.message) != "  No Parts Changed .");
    }
}

TEST(AlignLabels, AsksWhichLabelAndStopsOnOtherSoftwareOrNoBoard) {
    AlignRun run(kCases);
    run.select({"R1"});
    // One trailing space is enough for a refusal: this command compares the software text exactly.
    run.h.ctx.software = "Layout ";
    EXPECT_THROW(AlignLabels(run.h.ctx), Error);
    EXPECT_TRUE(run.h.dialogs.shown().empty()) << "the software is checked before the question";
    EXPECT_FALSE(run.doc().modified());

    run.h.ctx.software = "Layout";
    // With the host gone the question is still asked, and the command ends with the "no parts"
    // message instead of an error.
    run.pads.layout.quit();
    AlignLabels(run.h.ctx);
    // The refused first run showed no dialog, so the front entry belongs to the second run.
    const auto& asked = run.h.dialogs.shown().front();
    EXPECT_EQ(asked.id, question::kCenterRefDes);
    EXPECT_EQ(asked.text, "选择:是-所选中的元件序号居中,\n选择:否-所选中的元件参数居中.");
    EXPECT_EQ(asked.title, "Tallowin");
    EXPECT_EQ(run.lastMessage(), "  No Parts Changed .");
}

TEST(AlignLabels, MetricBoardGetsTheSamePhysicalSize) {
    AlignRun run(kMetric);
    run.select({"R1"});
    AlignLabels(run.h.ctx);
    const pads::Label& l = run.label("R1", "Ref.Des.");
    // 40 mils times 0.0254 is 1.016 mm, and 2.5 mils is 0.0635 mm. The log below must list each
    // setting in this order with its old and new text, for instance a height of 1.27 becoming
    // 1.016.
    EXPECT_NEAR(l.height(), 1.016, 1e-9) << "40 mils in mm";
    EXPECT_NEAR(l.lineWidth(), 0.0635, 1e-9) << "2.5 mils in mm";
    // Each setting that changed, as the file writes it; the orientation stayed.
    EXPECT_EQ(run.h.ctx.changes, (ChangeLog{{"R1", "Ref.Des. height", "1.27", "1.016"},
                                            {"R1", "Ref.Des. line width", "0.127", "0.0635"},
                                            {"R1", "Ref.Des. x", "10.5", "10"},
                                            {"R1", "Ref.Des. y", "10.5", "10"},
                                            {"R1", "Ref.Des. horizontal justification", "LEFT", "CENTER"},
                                            {"R1", "Ref.Des. vertical justification", "DOWN", "CENTER"},
                                            {"R1", "Ref.Des. right reading", "", "ORTHO"}}));
}

// Keeps just the zero-based line positions, so a test can state which lines may differ without
// repeating their text.
std::vector<std::size_t> changedIndices(const std::string& before, const std::string& after) {
    std::vector<std::size_t> out;
    for (const auto& c : test::changedLines(before, after))
        out.push_back(c.index);
    return out;
}

TEST(AlignLabels, SavedBoardHoldsTheLabelsAndDiffersOnlyInTheirLines) {
    AlignRun run(kCases);
    run.select({"R1", "J1"});
    AlignLabels(run.h.ctx);
    run.doc().save();
    const std::string before = test::readFileBytes(kCases);
    const std::string after = test::readFileBytes(run.copy);
    // R1's Ref.Des. line; both of J1's label lines (the other one is turned).
    std::vector<std::size_t> expected;
    // The expected lines are worked out from the source file, not fixed as numbers. A part at
    // index n has its first label line at n + 1 and its second at n + 4. The space in "R1 " keeps
    // R10 out, and going through the file in order gives the ascending list that the comparison
    // needs.
    const auto lines = test::splitLines(before);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].rfind("R1 ", 0) == 0 || lines[n].rfind("J1 ", 0) == 0)
            expected.push_back(n + 1);
        if (lines[n].rfind("J1 ", 0) == 0)
            expected.push_back(n + 4);
    }
    EXPECT_EQ(changedIndices(before, after), expected);

    // Opens the written file as a separate document, so the values come from its text and not from
    // the run's memory.
    const auto again = pads::Document::open(run.copy);
    const pads::Label& ref = again->component("R1").labels()[0];
    EXPECT_NEAR(ref.orientation(), 90, 1e-9);
    EXPECT_NEAR(ref.height(), 40, 1e-9);
    EXPECT_EQ(ref.rightReading(), pads::RightReading::Orthogonal);
    // J1 has 31 pins, so its label sits at the middle of the pin row, x 2500.
    EXPECT_NEAR(again->component("J1").labels()[0].positionX(), 2500, 1e-6);
    EXPECT_EQ(after.substr(after.size() - 2), "\r\n") << "CR LF kept";
}

TW_SAMPLE_TEST(AlignLabels, RealExportsSavedAndReloadedHoldTheChangedLabelsOnly) {
    for (const char* name :
         {"kicad_issue23241_partsandattr_real.asc", "kicad_issue23540_test_import_real.asc"}) {
        const auto path = test::padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        AlignRun run(path);
        pads::Document& doc = run.doc();
        // The expected count is taken from the file itself: each part is selected, but only those
        // with at least one label should be counted.
        std::size_t withLabels = 0;
        for (std::size_t i = 0; i < doc.componentCount(); ++i) {
            doc.component(i).setSelected(true);
            withLabels += doc.component(i).labels().empty() ? 0u : 1u;
        }
        AlignLabels(run.h.ctx);
        EXPECT_EQ(run.lastMessage(),
                  withLabels == 0 ? std::string("  No Parts Changed .")
                                  : "PCB调整了" + std::to_string(withLabels) + "个元件 Ref.Des. 的位置!!!")
            << name;
        doc.save();
        const std::string before = test::readFileBytes(path);
        const std::string after = test::readFileBytes(run.copy);
        // Only label lines change: same count of lines, each changed one still a label line of
        // its kind (its first field), at most the right-reading field added.
        const auto changed = test::changedLines(before, after);
        // Checks each changed line by its fields. The first field must stay, and the line may grow
        // by one field at most, which leaves room for a right-reading entry that was not there
        // before.
        for (const auto& c : changed) {
            const auto ta = test::fieldsOf(c.before), tb = test::fieldsOf(c.after);
            ASSERT_GE(ta.size(), 10u) << name << " line " << c.index + 1 << ": " << c.before;
            EXPECT_EQ(ta[0], tb[0]) << name << " line " << c.index + 1;
            EXPECT_TRUE(tb.size() == ta.size() || tb.size() == ta.size() + 1)
                << name << " line " << c.index + 1 << ": " << c.after;
        }
        const auto again = pads::Document::open(run.copy);
        // Each counted part changes at least one line. There can be more, because a connector's
        // other labels are turned as well.
        EXPECT_GE(changed.size(), withLabels) << name;
        for (std::size_t i = 0; i < again->componentCount(); ++i) {
            const pads::Component& c = again->component(i);
            // Only "Ref.Des." is checked for size and centring, since the default answer "yes"
            // chose that label.
            for (const pads::Label& l : c.labels())
                if (l.text() == "Ref.Des.") {
                    EXPECT_NEAR(l.height(), 40, 1e-6) << name << " " << c.name();
                    EXPECT_EQ(l.horzJustification(), pads::Justify::HCenter) << name << " " << c.name();
                }
        }
    }
}

} // namespace
} // namespace tw
