// The assembly view's making: its lines are Create BOM's or the workbook's, a board without parts
// writes nothing, and the page stands alone whatever the designators hold.

#include "common/errors.h"
#include "common/number_text.h"
#include "export/assembly_groups.h"
#include "export/assembly_page.h"
#include "export/assembly_view.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "layouts/bom_sheet.h"
#include "routing/routing.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

struct Board {
    test::ScratchDir dir;
    test::Harness h{dir.path(), Workspace::Pads::With};
    pads::PadsHosts& pads = *h.workspace.pads();

    explicit Board(const std::filesystem::path& file) {
        pads.layout.start();
        pads.layout.open(file);
        h.dialogs.answer("placement-report", "no");
    }
    pads::Document& doc() { return *pads.layout.activeDocument(); }
};

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TW_SAMPLE_TEST(AssemblyView, LinesAreCreateBomsAndTheWorkbooksEditsShow) {
    const auto path = test::padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(path);
    Board b(path);
    b.h.dialogs.answer("prefix-mode", "1");
    const auto groups = assembly_view::createBomGroups(b.h.ctx);
    EXPECT_EQ(b.h.excel.workbookCount(), 0u) << "the view's BOM is built on a workbook of its own";

    b.h.ctx.software = "Layout";
    ASSERT_EQ(press(b.h.ctx, Button::CreateBom), Status::Done);
    sheet::Workbook& book = *b.h.excel.activeWorkbook();
    std::vector<BomSheetRow> numbered;
    for (auto& row : readBomSheet(book.sheet(1), BomSheetEnd::LastFilledInA))
        if (row.number.isNumber() || parsePlainDecimal(row.number.toText()))
            numbered.push_back(row);
    ASSERT_EQ(groups.size(), numbered.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(groups[i].value, numbered[i].value.toText());
        EXPECT_EQ(groups[i].decal, numbered[i].decal.toText());
        EXPECT_EQ(groups[i].designators, numbered[i].designators);
    }
    EXPECT_EQ(groups.front().className, "Chip");

    book.sheet(1).setValue(numbered[0].row, 2, Value("EDITED"));
    book.sheet(1).setValue(numbered[0].row, 5, Value("U1, U2,,U3 "));
    const auto edited = assembly_view::workbookGroups(book);
    EXPECT_EQ(edited.front().value, "EDITED");
    EXPECT_EQ(edited.front().designators, (std::vector<std::string>{"U1", "U2", "U3"}));
    book.renameSheet(1, "Other");
    try {
        assembly_view::workbookGroups(book);
        ADD_FAILURE() << "a workbook without a BOM Report has no lines";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("BOM Report"), std::string::npos) << e.what();
    }
}

TEST(AssemblyView, ABoardWithoutPartsWritesNothing) {
    Board b(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_without_parts.asc");
    const auto out = b.dir.write("empty.html", "an older view");
    try {
        AssemblyView(b.h.ctx, {out});
        ADD_FAILURE() << "a board without parts has no view";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("no parts"), std::string::npos) << e.what();
    }
    EXPECT_EQ(test::readFileBytes(out), "an older view");
}

TEST(AssemblyView, ThePageStandsAloneWhateverTheDesignatorsHold) {
    Board b(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_smd_and_dip_on_both_sides.asc");
    const std::string before = assembly_view::storageKey(b.doc());
    b.doc().component("R1").setName("R</script>&1");
    EXPECT_NE(assembly_view::storageKey(b.doc()), before) << "ticks of another board never carry over";

    const auto out = b.dir.file("board.html");
    AssemblyView(b.h.ctx, {out});
    const std::string page = test::readFileBytes(out);
    EXPECT_EQ(count(page, "<script"), 2u);
    EXPECT_EQ(count(page, "</script>"), 2u) << "the designator cannot end the data early";
    EXPECT_NE(page.find("R\\u003c/script\\u003e\\u00261"), std::string::npos);
    for (const char* outside : {"http:", "https:", "<link", " src=", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_NE(page.find("pads_layout_smd_and_dip_on_both_sides.asc#"), std::string::npos);
}

} // namespace
} // namespace tw
