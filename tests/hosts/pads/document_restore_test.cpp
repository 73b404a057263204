// A design made again from its lines as they stood before an edit: the window's undo.

#include "hosts/pads/document.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw::pads {
namespace {

using test::readFileBytes;

TEST(PadsDocument, RestoredFromTheLinesBeforeAnEditSavesTheFileAsItWas) {
    test::ScratchDir dir;
    const std::string original = readFileBytes(std::filesystem::path(TALLOWIN_TEST_DATA) /
                                               "pads_layout_attribute_glued_to_quoted_name.asc");
    const auto path = dir.write("board.asc", original);
    const auto doc = Document::open(path);
    const LineStore before = doc->currentLines();
    doc->component("R1").setName("R9");
    doc->component("R9").addAttribute("Tolerance", "1%");
    const LineStore after = doc->currentLines();
    doc->saveAs(dir.file("edited.asc"));

    const auto undone = Document::restored(before);
    EXPECT_TRUE(undone->modified());
    EXPECT_NE(undone->find("R1"), nullptr);
    undone->saveAs(dir.file("undone.asc"));
    EXPECT_EQ(readFileBytes(dir.file("undone.asc")), original);

    const auto redone = Document::restored(after);
    EXPECT_EQ(redone->component("R9").attribute("Tolerance"), "1%");
    EXPECT_EQ(redone->component("R9").attribute("Description"), "电阻 0603");
    redone->saveAs(dir.file("redone.asc"));
    EXPECT_EQ(readFileBytes(dir.file("redone.asc")), readFileBytes(dir.file("edited.asc")));
}

} // namespace
} // namespace tw::pads
