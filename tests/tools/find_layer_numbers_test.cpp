// Find on a board whose outer copper layers have names of their own: the sides are shown and hidden
// by layer number, and positions are given as the placement reports give them.

#include "hosts/pads/pads_hosts.h"
#include "support/test_support.h"
#include "tools/find.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::string kBoard =
    std::string(TALLOWIN_TEST_DATA) + "/pads_layout_outer_layers_named_top_layer_bottom_layer.asc";

TEST(FindPart, OuterLayersByNumberWhateverTheirNames) {
    struct Case {
        const char* find;
        bool topVisible, bottomVisible;
        std::vector<std::string> summary;
    };
    const Case cases[] = {
        {"R2",
         false,
         true,
         {"PADS Layout: R2 on the bottom side at 2000, 1000", "active layer: 2 Bottom Layer",
          "visible layers: Bottom Layer"}},
        {"R1",
         true,
         false,
         {"PADS Layout: R1 on the top side at 3949.992, 1000", "active layer: 1 Top Layer",
          "visible layers: Top Layer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        test::Harness h{std::filesystem::temp_directory_path(), Workspace::Pads::With};
        pads::PadsHosts& pads = *h.workspace.pads();
        pads.layout.open(kBoard);
        h.ctx.software = "Layout";
        h.ctx.findText = c.find;
        FindPart(h.ctx);
        const pads::Document& board = *pads.layout.activeDocument();
        EXPECT_EQ(board.layerVisible("Top Layer"), c.topVisible);
        EXPECT_EQ(board.layerVisible("Bottom Layer"), c.bottomVisible);
        EXPECT_EQ(findSummary(h.ctx), c.summary);
    }
}

} // namespace
} // namespace tw
