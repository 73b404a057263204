// A board whose outer copper layers have names of their own ("Top Layer", "Bottom Layer"): its sides
// are copper layer 1 and the last copper layer, in the split by layer and the mirror rule.

#include "format/format_bom.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/placement_report.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::string kBoard =
    std::string(TALLOWIN_TEST_DATA) + "/pads_layout_outer_layers_named_top_layer_bottom_layer.asc";

TEST(BoardLayerNames, SidesAreCopperLayerOneAndTheLastWhateverTheirNames) {
    test::Harness h;
    pads::PadsHosts pads;
    h.ctx.pads = &pads;
    pads.layout.start();
    pads.layout.open(kBoard);
    h.state.MirrorAnswer = Value(kMirrorYes);
    h.dialogs.answer(question::kSplitByLayer, "yes");
    h.dialogs.answer(question::kKeepPartType, "yes");
    LayoutFormatBOM(h.ctx);

    sheet::Workbook& book = *h.excel.activeWorkbook();
    const sheet::Worksheet& report = book.sheet("BOM Report");
    std::vector<std::string> rows;
    for (std::size_t r = 1; r <= report.lastFilledRow(1); ++r) {
        std::string line;
        for (std::size_t c = 1; c <= 5; ++c)
            line += (c > 1 ? "|" : "") + report.value(r, c).toText();
        rows.push_back(line);
    }
    const std::vector<std::string> want = {
        "No.|Value|Decal|Qty|Name", "Top layer:|||1|",    "Resister|||1|",
        "1|10K|O603|1|R1",          "Bottom layer:|||2|", "Resister|||2|",
        "2|10K|O603|1|R2",          "3|1K|O603|1|R3",     "Total:|||3|",
    };
    EXPECT_EQ(rows, want);

    const sheet::Worksheet& list = book.sheet("List Report");
    EXPECT_EQ(list.value(2, 8), Value("Top Layer"));
    EXPECT_EQ(list.value(3, 8), Value("Bottom Layer")) << "the layer as the board names it";
    EXPECT_EQ(list.value(2, 10).toText(), "3949.992");
    EXPECT_EQ(list.value(3, 10).toText(), "-2000") << "a bottom part is mirrored";
}

} // namespace
} // namespace tw
