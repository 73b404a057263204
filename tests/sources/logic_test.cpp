// The PADS Logic reader: one row per part with its gates merged, on a small schematic and on the
// real exports.

#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/sheet_app.h"
#include "routing/routing.h"
#include "sources/readers.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

struct LogicRun {
    test::Harness h{std::filesystem::temp_directory_path(), Workspace::Pads::With};
    pads::PadsHosts& pads = *h.workspace.pads();
    explicit LogicRun(const std::filesystem::path& file) {
        pads.logic.start();
        pads.logic.open(file);
    }
};

TEST(LogicReader, RowsOfTheTable) {
    LogicRun run(std::string(TALLOWIN_TEST_DATA) + "/pads_logic_gates_and_values.txt");
    Logic(run.h.ctx);
    const Table& t = run.h.state.BomTable.table();
    ASSERT_EQ(t.rows(), 3u) << "U1-A and U1-B are one part";
    ASSERT_EQ(t.cols(), 8u);
    struct Row {
        const char* ref;
        const char* value;
        const char* decal;
        const char* mfr;
    };
    const Row rows[] = {
        {"U1", "LM358", "SO8", "TI"}, // attributes of the second gate, on another sheet
        {"R1", "", "0603", ""},       // an empty Value stays empty
        {"C1", "NC", "0402", ""},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].ref);
        EXPECT_EQ(t(i + 1, 1), Value(i + 1));
        EXPECT_EQ(t(i + 1, 2), Value(rows[i].value));
        EXPECT_EQ(t(i + 1, 3), Value(rows[i].decal));
        EXPECT_EQ(t(i + 1, 4), Value("1"));
        EXPECT_EQ(t(i + 1, 5), Value(rows[i].ref));
        EXPECT_EQ(t(i + 1, 6), Value(rows[i].mfr));
        EXPECT_TRUE(t(i + 1, 7).isEmpty());
    }
    EXPECT_EQ(run.h.state.CurRow, 4);
    sheet::Worksheet& ws = run.h.ctx.readerBook->sheet(2);
    EXPECT_EQ(ws.value(1, 6), Value("Manufacturer #1"));
    EXPECT_EQ(ws.value(4, 5), Value("C1"));
}

TW_SAMPLE_TEST(LogicReader, ASchematicWithoutPartsStops) {
    const auto path = test::padsSample("kicad_v52_parttypes_logic_excerpt.txt");
    TW_REQUIRE_SAMPLE(path);
    LogicRun run(path);
    run.h.state.BomTable = Value("earlier");
    run.h.ctx.software = "Logic";
    EXPECT_EQ(press(run.h.ctx, Button::CreateBom), Status::Stopped);
    EXPECT_EQ(run.h.dialogs.messages().back(),
              "kicad_v52_parttypes_logic_excerpt.txt\nNo Components Export!!!");
    EXPECT_EQ(run.h.excel.workbookCount(), 0u);
    EXPECT_EQ(run.h.state.BomTable, Value("earlier"));
}

TW_SAMPLE_TEST(LogicReader, CreateBomOnEverySampleListsEveryPartOnceInOrder) {
    for (const char* name : {"kicad_issue23855_logic_real.txt", "kicad_parts_schematic_synthetic.txt"}) {
        const auto path = test::padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        SCOPED_TRACE(name);
        LogicRun run(path);
        run.h.ctx.software = "Logic";
        ASSERT_EQ(press(run.h.ctx, Button::CreateBom), Status::Done);
        const pads::Document& doc = *run.pads.logic.activeDocument();
        sheet::Worksheet& ws = run.h.ctx.readerBook->sheet("List Report");
        for (std::size_t i = 0; i < doc.componentCount(); ++i) {
            const pads::Component& c = doc.component(i);
            EXPECT_EQ(ws.value(i + 2, 5), Value(c.name()));
            EXPECT_EQ(ws.value(i + 2, 3).toText(), c.decal());
            EXPECT_EQ(ws.value(i + 2, 2).toText(), c.attribute("Value").value_or("NC"));
        }
        EXPECT_TRUE(ws.value(doc.componentCount() + 2, 5).isEmpty());
    }
}

} // namespace
} // namespace tw
