// A BOM workbook as a side: its "BOM Report" (or the sheet named) against the design it was made
// from lists only what was edited in the sheet, in the house notation; as written it lists every
// text Create BOM normalised, as Compare marks them.

#include "command/questions.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "revisions_test_support.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace tw::revisions {
namespace {

using test::kRevisionData;

const std::string kDesign = kRevisionData + "/revisions_netlist_rev_a.net";

// Create BOM's workbook of the design, saved, then edited by edit before it is saved again.
std::filesystem::path bomOf(const test::ScratchDir& dir,
                            const std::function<void(sheet::Workbook&)>& edit = {}) {
    test::Harness h;
    h.ctx.software = "Protel99se";
    h.dialogs.answer(question::kNetlist, kDesign);
    h.dialogs.answer(question::kPrefixMode, "0");
    EXPECT_EQ(press(h.ctx, Button::CreateBom), Status::Done);
    const auto path = dir.file("bom.xlsx");
    sheet::saveXlsx(*h.excel.activeWorkbook(), path);
    if (edit) {
        const auto book = sheet::openXlsx(path);
        edit(*book);
        sheet::saveXlsx(*book, path);
    }
    return path;
}

// The row of the "BOM Report" whose value and decal are these.
std::size_t reportRow(sheet::Workbook& book, const std::string& value, const std::string& decal) {
    sheet::Worksheet& ws = book.sheet("BOM Report");
    for (std::size_t r = 2; r <= ws.lastFilledRow(1); ++r)
        if (ws.value(r, 2).toText() == value && ws.value(r, 3).toText() == decal)
            return r;
    ADD_FAILURE() << "no line " << value << " " << decal;
    return 0;
}

std::vector<std::string> rowsOf(const Diff& d) {
    std::vector<std::string> out;
    for (const PartChange& c : d.parts.changes)
        out.push_back(std::string(kindText(c.kind)) + " " + c.designator + " " + c.oldValue + "/" +
                      c.oldDecal + " -> " + c.newValue + "/" + c.newDecal);
    return out;
}

TEST(WorkbookSide, AgainstItsOwnDesignNothingInTheHouseNotationEveryNormalisedTextAsWritten) {
    test::ScratchDir dir;
    const std::string bom = bomOf(dir).string();
    for (const auto& [a, b] : {std::pair{bom, kDesign}, std::pair{kDesign, bom}}) {
        const Diff d = test::diffOf(test::diffJob(a, b));
        EXPECT_FALSE(d.differ()) << summary(d);
        EXPECT_TRUE(d.notes.empty());
    }
    DiffJob job = test::diffJob(kDesign, bom);
    job.notation = Notation::AsWritten;
    const Diff d = test::diffOf(job);
    EXPECT_EQ(rowsOf(d),
              (std::vector<std::string>{
                  "replaced C1 0.1uF/0603 -> 104/O603", "replaced C2 0.1uF/0603 -> 104/O603",
                  "replaced C3 10nF/0603 -> 103/O603", "changed decal R1 10K/R0603 -> 10K/O603",
                  "changed decal R2 10K/R0603 -> 10K/O603", "changed decal R3 4.7K/R0603 -> 4.7K/O603"}));
}

TEST(WorkbookSide, OnlyTheEditsOfTheSheetAreListed) {
    test::ScratchDir dir;
    const auto bom = bomOf(dir, [](sheet::Workbook& book) {
        sheet::Worksheet& ws = book.sheet("BOM Report");
        // A value changed on a line, a part added to a line without its quantity, and a value
        // retyped in another notation, which is no change.
        ws.setValue(reportRow(book, "10K", "O603"), 2, Value("22K"));
        ws.setValue(reportRow(book, "103", "O603"), 5, Value("C3, C9"));
        ws.setValue(reportRow(book, "104", "O603"), 2, Value("100nF"));
    });
    const Diff d = test::diffOf(test::diffJob(kDesign, bom.string()));
    EXPECT_EQ(rowsOf(d),
              (std::vector<std::string>{"added C9 / -> 103/O603", "changed value R1 10K/O603 -> 22K/O603",
                                        "changed value R2 10K/O603 -> 22K/O603"}));
    ASSERT_EQ(d.notes.size(), 1u);
    EXPECT_NE(d.notes[0].find("bom.xlsx, \"BOM Report\" row "), std::string::npos) << d.notes[0];
    EXPECT_NE(d.notes[0].find(": quantity 1 for 2 designators; counted by its designators"),
              std::string::npos)
        << d.notes[0];
    EXPECT_EQ(summary(d), "1 added, 0 removed, 2 changed, 0 replaced; 1 line new, 1 line gone");
}

// A line whose designators were cleared names no part: it is said, and its parts count as gone.
// A report of titles only is a BOM without parts, every part of the design added to it.
TEST(WorkbookSide, ALineWithoutDesignatorsAndAReportWithoutLines) {
    test::ScratchDir dir;
    const auto bom = bomOf(dir, [](sheet::Workbook& book) {
        book.sheet("BOM Report").setValue(reportRow(book, "4.7K", "O603"), 5, Value());
    });
    const Diff d = test::diffOf(test::diffJob(kDesign, bom.string()));
    EXPECT_EQ(rowsOf(d), std::vector<std::string>{"removed R3 4.7K/O603 -> /"});
    ASSERT_EQ(d.notes.size(), 1u);
    EXPECT_NE(d.notes[0].find(": 4.7K O603 names no part; left out"), std::string::npos) << d.notes[0];

    const auto empty = dir.file("empty.xlsx");
    {
        const auto book = sheet::openXlsx(bom);
        sheet::Worksheet& ws = book->sheet("BOM Report");
        ws.range(2, 1, ws.lastFilledRow(1), 5).deleteShiftUp();
        sheet::saveXlsx(*book, empty);
    }
    const Diff all = test::diffOf(test::diffJob(empty.string(), kDesign));
    EXPECT_EQ(all.parts.counts.added, 8u);
    EXPECT_EQ(summary(all), "8 added, 0 removed, 0 changed, 0 replaced; 6 lines new, 0 lines gone");
}

TEST(WorkbookSide, AComponentSheetByNameItsColumnsAsAttributes) {
    test::ScratchDir dir;
    const auto bom = bomOf(dir, [](sheet::Workbook& book) {
        sheet::Worksheet& list = book.sheet("List Report");
        list.setValue(1, 6, Value("Supplier"));
        list.setValue(2, 6, Value("Mouser"));
    });
    DiffJob job = test::diffJob(bom.string(), bom.string());
    job.oldSide.sheet = "List Report";
    EXPECT_FALSE(test::diffOf(job).differ());
    job.newSide.sheet = "List Report";
    EXPECT_FALSE(test::diffOf(job).differ());
    // The raw sheet as written against the design as written: the same texts.
    job = test::diffJob(kDesign, bom.string());
    job.newSide.sheet = "List Report";
    job.notation = Notation::AsWritten;
    EXPECT_FALSE(test::diffOf(job).differ());

    const auto edited = dir.file("edited.xlsx");
    {
        const auto book = sheet::openXlsx(bom);
        book->sheet("List Report").setValue(2, 6, Value("Digi-Key"));
        sheet::saveXlsx(*book, edited);
    }
    job = test::diffJob(bom.string(), edited.string());
    job.oldSide.sheet = job.newSide.sheet = "List Report";
    const Diff d = test::diffOf(job);
    ASSERT_EQ(d.parts.changes.size(), 1u);
    EXPECT_EQ(d.parts.changes[0].designator, "C1");
    EXPECT_EQ(d.parts.changes[0].details, "Supplier: Mouser → Digi-Key");
}

TEST(WorkbookSide, AMissingSheetOrAWorkbookGivenASoftwareIsRefusedByName) {
    test::ScratchDir dir;
    const auto bom = bomOf(dir).string();
    DiffJob job = test::diffJob(bom, kDesign);
    job.oldSide.sheet = "Sheet9";
    EXPECT_EQ(test::errorOf([&] { test::diffOf(job); }),
              bom + ": no sheet \"Sheet9\" to compare; its sheets: \"BOM Report\", \"List Report\", \"Change "
                    "Report\"");
    job = test::diffJob(bom, kDesign);
    job.oldSide.software = "Protel99se";
    EXPECT_EQ(test::errorOf([&] { test::diffOf(job); }),
              bom + " is a workbook; \"Protel99se\" names the software of a design or netlist");
}

} // namespace
} // namespace tw::revisions
