// A netlist read as another software's format: no component (none with a designator) found in the
// file stops the reader, naming the file and the format it was read as, before any workbook is made.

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

// An empty file, or one of blank lines only, holds no components in any format: it stops as such a
// file does, before any workbook is made.
TEST(WrongFormat, EmptyOrBlankFileStopsWithoutAWorkbookInEveryFormat) {
    test::ScratchDir dir;
    const std::pair<const char*, const char*> formats[] = {
        {"Protel99se", "a Protel 99se netlist"},     {"Altium Designer", "an Altium Designer netlist"},
        {"Allegro.dll", "an OrCAD Allegro netlist"}, {"Mentor.dll", "an OrCAD Mentor EE component file"},
        {"Pcad.dll", "an OrCAD PCAD netlist"},       {"Pads2k.dll", "an OrCAD PADS 2000 netlist"},
        {"Protel2.dll", "an OrCAD Protel2 netlist"},
    };
    for (const auto& [software, format] : formats)
        for (const char* bytes : {"", "\r\n", "  \r\n\t\r\n"}) {
            SCOPED_TRACE(std::string(software) + " \"" + bytes + "\"");
            const auto file = dir.write("blank.net", bytes);
            test::ReaderRun run(software, file);
            EXPECT_EQ(run.status, Status::Stopped);
            EXPECT_EQ(run.h.excel.workbookCount(), 0u);
            ASSERT_FALSE(run.h.dialogs.messages().empty());
            EXPECT_EQ(run.h.dialogs.messages().back(),
                      "no components found in " + file.string() + " as " + format);
        }
}

} // namespace
} // namespace tw
