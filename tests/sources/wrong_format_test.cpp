// A netlist read as another software's format: no component (none with a designator) found in a
// file with text stops the reader, naming the file and the format it was read as, before any workbook is
// made.

#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "sources/reader_test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::string kData = TALLOWIN_TEST_DATA;

TEST(WrongFormat, NoComponentsInAFileWithTextStopsWithoutAWorkbook) {
    struct Case {
        const char* software;
        std::string file;
        const char* format;
    };
    const Case cases[] = {
        {"Protel99se", kData + "/pcad_indented_entries.net", "a Protel 99se netlist"},
        {"Altium Designer", kData + "/pcad_indented_entries.net", "an Altium Designer netlist"},
        {"Pcad.dll", kData + "/bom_mixed_board.net", "an OrCAD PCAD netlist"},
        {"Protel2.dll", kData + "/bom_mixed_board.net", "an OrCAD Protel2 netlist"},
        {"Protel2.dll", kData + "/mentor_headings_parts_blank_end.cmp", "an OrCAD Protel2 netlist"},
        // Entries found, but not one with a designator: nothing of them can reach the BOM.
        {"Mentor.dll", kData + "/bom_mixed_board.net", "an OrCAD Mentor EE component file"},
        {"Pads2k.dll", kData + "/bom_mixed_board.net", "an OrCAD PADS 2000 netlist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.software) + " " + c.file);
        test::ReaderRun run(c.software, c.file);
        EXPECT_EQ(run.status, Status::Stopped);
        EXPECT_EQ(run.h.excel.workbookCount(), 0u);
        EXPECT_EQ(run.h.ctx.readerBook, nullptr);
        ASSERT_FALSE(run.h.dialogs.messages().empty());
        EXPECT_EQ(run.h.dialogs.messages().back(), "no components found in " + c.file + " as " + c.format);
    }
}

// An empty file is an empty design, not another format: its BOM has no parts.
TEST(WrongFormat, EmptyOrBlankFileStillGivesItsEmptyBom) {
    test::ScratchDir dir;
    for (const char* bytes : {"", "\r\n", "  \r\n\t\r\n"}) {
        test::ReaderRun run("Protel99se", dir.write("blank.net", bytes));
        EXPECT_EQ(run.status, Status::Done) << '"' << bytes << '"';
        ASSERT_NE(run.h.ctx.readerBook, nullptr);
        EXPECT_EQ(run.h.ctx.readerBook->sheet(1).name(), "BOM Report");
        EXPECT_TRUE(run.h.dialogs.messages().empty());
    }
}

} // namespace
} // namespace tw
