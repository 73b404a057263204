// Add Value: "Value" copied from "Comment" on a board and from "Part_Type" in a schematic, every
// part selected, and the messages when no design can be reached.

#include "common/errors.h"
#include "hosts/pads/pads_samples.h"
#include "support/sample_test.h"
#include "tools/add_value.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

using test::PadsHarness;

// Runs Command2 on PADS designs and checks both the dialog texts and the file that a save leaves
// behind. runAddValue folds a thrown Error into the dialog messages, so the table tests compare
// one list for success and refusal alike. Each table case builds its own PadsHarness, opens a
// design where it names one, sets the software text, runs the command, then saves and reloads. The
// last test leaves the command out and adds the attributes through the document, to check how the
// save lays them out.
const std::filesystem::path kData = TALLOWIN_TEST_DATA;

// Only Error is caught; an exception of another type would escape and fail the test.
void runAddValue(test::Harness& h) {
    try {
        Command2(h.ctx);
    } catch (const Error& e) {
        h.dialogs.notify(e.what());
    }
}

TEST(AddValue, CopiesTheSourceAttributeIntoValue) {
    struct Case {
        const char* name;
        std::string design;
        std::string software;
        std::vector<std::string> messages;
        // Only the designators listed here are compared, so a case may name fewer parts than the
        // design has.
        std::vector<std::pair<std::string, std::string>> values; // designator, Value afterwards
    };
    // In the board case R1 and R2 get a value and C1 has no source, which gives "1 of the 3
    // parts". "Logic to Layout" holds both words and must end in the board message.
    const Case cases[] = {
        {"a board reads Comment, its own or its part type's; Part_Type is not looked at",
         "pads_layout_comment_own_and_from_part_type.asc",
         "Layout",
         {"PCB文档元件属性修改完毕", "1 of the 3 parts has no \"Comment\": its \"Value\" is empty now"},
         {{"R1", "4.7K"}, {"R2", "10K"}, {"C1", ""}}},
        {"a schematic reads Part_Type, on any gate; Comment is not looked at",
         "pads_logic_part_type_attributes.txt",
         "Logic",
         {"SCH文档元件属性修改完毕", "1 of the 3 parts has no \"Part_Type\": its \"Value\" is empty now"},
         {{"R1", "RES-4K7"}, {"C1", ""}, {"U1", "LM358DR"}}},
        {"\"Layout\" is looked for first",
         "pads_layout_comment_own_and_from_part_type.asc",
         "Logic to Layout",
         {"PCB文档元件属性修改完毕", "1 of the 3 parts has no \"Comment\": its \"Value\" is empty now"},
         {{"R1", "4.7K"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadsHarness run;
        pads::Document& doc = run.open(kData / c.design);
        run.h.ctx.software = c.software;
        runAddValue(run.h);
        EXPECT_EQ(run.h.dialogs.messages(), c.messages);
        // The part without a source must be selected too, so the selection covers the whole design
        // and not just the parts that got a value.
        for (std::size_t i = 0; i < doc.componentCount(); ++i)
            EXPECT_TRUE(doc.component(i).selected()) << doc.component(i).name();
        // Values are read from the saved file, not from the document in memory. An empty expected
        // value still needs the attribute to be there: a part with no "Value" at all does not
        // compare equal to "".
        const auto reloaded = run.saveAndReload();
        for (const auto& [ref, value] : c.values)
            EXPECT_EQ(reloaded->component(ref).attribute("Value"), value) << ref;
    }
}

TEST(AddValue, MessagesWhenThereIsNothingToChange) {
    struct Case {
        const char* name;
        std::string software;
        std::string design; // "" for none open
        std::string message;
    };
    // The "Logic" case with a board open shows that an open board does not stand in for the
    // schematic host.
    const Case cases[] = {
        {"neither word", "Protel99se", "pads_layout_comment_own_and_from_part_type.asc",
         "请选择Logic/Layout软件！"},
        {"the word in another case", "layout", "pads_layout_comment_own_and_from_part_type.asc",
         "请选择Logic/Layout软件！"},
        {"PADS Layout not running", "Layout", "", "请打开Layout软件"},
        {"PADS Logic not running", "Logic", "pads_layout_comment_own_and_from_part_type.asc",
         "请打开Logic软件"},
        {"a board without parts", "Layout", "pads_layout_without_parts.asc", "PCB文档元件属性修改完毕"},
        // Copying would empty every value the design has.
        {"a board without any Comment", "Layout", "pads_layout_smd_and_dip_on_both_sides.asc",
         "none of the 9 parts has \"Comment\"; no value was changed"},
        {"a schematic without any Part_Type", "Logic", "pads_logic_gates_and_values.txt",
         "none of the 3 parts has \"Part_Type\"; no value was changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadsHarness run;
        // With no design opened, neither PADS host has a document, which is the state the "not
        // running" messages need.
        if (!c.design.empty())
            run.open(kData / c.design);
        run.h.ctx.software = c.software;
        runAddValue(run.h);
        EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{c.message});
        if (!c.design.empty()) {
            // Saving first makes the byte comparison mean something: a change held only in memory
            // would reach the copy here and show up. Cases without a design have no file to
            // compare.
            run.saveAndReload();
            EXPECT_EQ(test::readFileBytes(run.copy), run.original);
        }
    }
}

// A board without attribute values gets one section for all of its parts, the parts' blocks in
// the board's order.
TW_SAMPLE_TEST(AddValue, ValuesAddedToABoardWithoutAttributeValuesGoInOneSection) {
    const auto board = test::padsSample("kicad_issue23391_synthetic.asc");
    TW_REQUIRE_SAMPLE(board);
    PadsHarness run;
    pads::Document& doc = run.open(board);
    // With a single part, one section for the board and one section per part would look the same.
    ASSERT_GT(doc.componentCount(), 1u);
    // Add Value now stops on a board none of whose parts has "Comment", so the values go in
    // through the document as Modify and Add Value write them.
    for (std::size_t i = 0; i < doc.componentCount(); ++i)
        doc.component(i).addAttribute("Value", "");
    const auto reloaded = run.saveAndReload();
    const auto lines = test::splitLines(test::readFileBytes(run.copy));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ATTRIBUTE VALUES"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*MISC*      MISCELLANEOUS PARAMETERS"), 1);
    // A line "PART R1" gives the block name "R1"; the five characters dropped are the word and its
    // space.
    std::vector<std::string> blocks, parts;
    for (const auto& line : lines)
        if (line.starts_with("PART "))
            blocks.push_back(line.substr(5));
    ASSERT_EQ(reloaded->componentCount(), doc.componentCount());
    for (std::size_t i = 0; i < reloaded->componentCount(); ++i) {
        parts.push_back(reloaded->component(i).name());
        EXPECT_EQ(reloaded->component(i).attribute("Value"), "") << parts.back();
    }
    // Comparing whole vectors checks the order as well as the set of names, and catches a part
    // written twice.
    EXPECT_EQ(blocks, parts);
}

} // namespace
} // namespace tw
