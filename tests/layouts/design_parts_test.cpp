#include "hosts/pads/document.h"
#include "layouts/component_columns.h"
#include "layouts/design_parts.h"
#include "sources/readers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

std::string fixture(const char* name) {
    return std::string(TALLOWIN_TEST_DATA) + "/" + name;
}

TEST(DesignParts, BoardPartsAsPlainRows) {
    const auto doc = pads::Document::open(fixture("pads_layout_top_and_bottom_at_x12_5.asc"));
    const std::vector<DesignPart> parts = designParts(*doc);
    ASSERT_EQ(parts.size(), 3u);
    struct Want {
        const char* designator;
        std::optional<std::string> value;
        const char* layer;
        double orientation, x, y;
        bool glued;
    };
    const Want want[] = {
        {"R1", "10K", "Top", 0, 12.5, 100, false},
        {"R2", "", "Bottom", 90, 12.5, 200, true}, // an empty Value is a value
        {"R3", std::nullopt, "Top", 0, 40, 300, false},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DesignPart& p = parts[i];
        SCOPED_TRACE(p.designator);
        EXPECT_EQ(p.designator, want[i].designator);
        EXPECT_EQ(p.decal, "R0603");
        EXPECT_EQ(p.partType, "RES");
        EXPECT_EQ(p.value, want[i].value);
        EXPECT_EQ(p.layer, want[i].layer);
        EXPECT_EQ(p.layerNumber == 1, std::string(want[i].layer) == "Top");
        EXPECT_EQ(p.pins, 2u);
        EXPECT_EQ(p.orientation, want[i].orientation);
        EXPECT_EQ(p.x, want[i].x);
        EXPECT_EQ(p.y, want[i].y);
        EXPECT_TRUE(p.smd);
        EXPECT_EQ(p.glued, want[i].glued);
        EXPECT_EQ(p.component, &doc->component(i));
    }
    EXPECT_EQ(parts[0].attribute("manufacturer #1"), "\"Yageo\"") << "names in either case";
    EXPECT_EQ(parts[2].attribute("Manufacturer #1"), std::nullopt);
}

TEST(DesignParts, SchematicPartsJoinTheirGates) {
    const auto doc = pads::Document::open(fixture("pads_logic_gates_and_values.txt"));
    const std::vector<DesignPart> parts = designParts(*doc);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].designator, "U1");
    EXPECT_EQ(parts[0].decal, "SO8");
    EXPECT_EQ(parts[0].value, "LM358") << "from the second gate";
    EXPECT_EQ(parts[0].attribute("Manufacturer #1"), "TI");
    EXPECT_EQ(parts[2].value, std::nullopt);
}

// The column names, the PADS readers' title row and the rows the readers write agree.
TEST(ComponentColumns, NamesTitlesAndReaderRowsAgree) {
    using namespace component_column;
    const std::pair<std::size_t, const char*> titles[] = {
        {kNumber, "No."},
        {kValue, "Value"},
        {kDecal, "PartDecal"},
        {kQuantity, "Qty"},
        {kDesignator, "RefDes"},
        {kManufacturer, "Manufacturer #1"},
        {kPins, "Pins"},
        {kLayer, "layer"},
        {kOrientation, "Orient."},
        {kX, "X"},
        {kY, "Y"},
        {kSmd, "SMD"},
        {kGlued, "Glued"},
    };
    ASSERT_EQ(std::size(titles), kPadsTitles.size());
    test::ScratchDir dir;
    test::Harness h{dir.path(), Workspace::Pads::With};
    h.workspace.pads()->layout.start();
    pads::Document& doc = h.workspace.pads()->layout.open(fixture("pads_layout_top_and_bottom_at_x12_5.asc"));
    h.dialogs.answer(question::kPlacementReport, "no");
    Layout(h.ctx);
    const sheet::Worksheet& ws = h.ctx.readerBook->sheet(2);
    for (const auto& [column, title] : titles) {
        EXPECT_EQ(kPadsTitles[column - 1], title);
        EXPECT_EQ(ws.value(1, column), Value(title)) << column;
    }
    const Table& t = h.state.BomTable.table();
    const std::vector<DesignPart> parts = designParts(doc);
    for (std::size_t r = 1; r <= parts.size(); ++r) {
        EXPECT_EQ(t(r, kDesignator), Value(parts[r - 1].designator));
        EXPECT_EQ(t(r, kDecal), Value(parts[r - 1].decal));
        EXPECT_EQ(t(r, kLayer), Value(parts[r - 1].layer));
        EXPECT_EQ(t(r, kPins), Value(parts[r - 1].pins));
    }
}

} // namespace
} // namespace tw
