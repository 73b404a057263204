// PADS-PCB netlists as other writers lay them out, read to the end by the PADS 2000 reader.

#include "hosts/sheet/workbook.h"
#include "layouts/bom_sheet.h"
#include "sources/reader_test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::string kData = TALLOWIN_TEST_DATA;

TEST(PadsPcbWriters, GroupedAndIndentedPartListsAreReadWhole) {
    struct Case {
        const char* file;
        const char* why;
        test::Rows rows;
    };
    const Case cases[] = {
        {"pads_pcb_parts_in_blank_separated_groups.net",
         "groups between blank lines",
         {{"C1", "CAP_0805", ""},
          {"C2", "CAP_0805", ""},
          {"R1", "RES_0603", ""},
          {"R2", "RES_0603", ""},
          {"R3", "RES_0603", ""},
          {"U1", "SO-8", ""}}},
        {"pads_pcb_part_lines_indented.net",
         "a space before every designator",
         {{"R14", "RES0603", ""}, {"C3", "C0603", ""}, {"U2", "SOIC-8_3.9x4.9mm_P1.27mm", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.why);
        test::ReaderRun run("Pads2k.dll", kData + "/" + c.file);
        ASSERT_EQ(run.status, Status::Done);
        EXPECT_EQ(run.sheetRows(), c.rows);
        EXPECT_EQ(run.h.state.PartCount, Value(c.rows.size()));
    }
}

// PADS's own "REF PARTTYPE@DECAL": FreePCB writes the value there, DxDesigner the part number.
// Each must reach the BOM as its own line, not one line of the decal with no value.
TEST(PadsPcbWriters, PartTypeAtDecalGivesTheCommentAndTheBomLines) {
    struct Case {
        const char* file;
        test::Rows rows;
        std::vector<std::string> bomLines; // value, decal, designators of each part line of the BOM Report
        std::vector<std::string> messages; // the "@" lines lose nothing: only J1 has no value
    };
    const Case cases[] = {
        {"pads_pcb_freepcb_value_at_footprint.net",
         {{"C1", "0603", "100n"},
          {"C2", "0603", "100n"},
          {"J1", "HDR_1X4", ""},
          {"R1", "0805", "220"},
          {"R2", "0805", "10k"},
          {"R3", "0805", "2.2k"},
          {"VD1", "SMTDIODE", "SS12|(SS13,SS14)"}},
         {"220 O805 R1", "10k O805 R2", "2.2k O805 R3", "104 O603 C1,C2", "SS12|(SS13,SS14) SMTDIODE VD1",
          " HDR_1X4 J1"},
         {"pads_pcb_freepcb_value_at_footprint.net:\n1 part lines without a comma, value left empty"}},
        {"pads_pcb_dxdesigner_part_type_at_decal.net",
         {{"C1", "C0402", "CC0402_100N_16V_X7R"},
          {"C2", "C0402", "CC0402_100N_16V_X7R"},
          {"C3", "C0402", "CC0402_1U_10V_X5R"},
          {"C4", "C0402", "CC0402_10N_50V_X7R"},
          {"C5", "CAP_RAD_7_5MM", "10,0x400V"},
          {"LOGO1", "LOGO_310X49", "Bitmap 310x49"},
          {"R1", "R0402", "RC0402_10K_1%"},
          {"U1", "LQFP48", "STM32F103C8T6"}},
         {"STM32F103C8T6 LQFP48 U1", "RC0402_10K_1% O402 R1", "CC0402_100N_16V_X7R O402 C1,C2",
          "CC0402_1U_10V_X5R O402 C3", "CC0402_10N_50V_X7R O402 C4", "10,0x400V CAP_RAD_7_5MM C5",
          "Bitmap 310x49 LOGO_310X49 LOGO1"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::ReaderRun run("Pads2k.dll", kData + "/" + c.file);
        ASSERT_EQ(run.status, Status::Done);
        EXPECT_EQ(run.sheetRows(), c.rows);
        EXPECT_EQ(run.h.dialogs.messages(), c.messages);
        std::vector<std::string> lines;
        for (const auto& row : readBomSheet(run.h.ctx.readerBook->sheet(1), BomSheetEnd::LastFilledInA))
            if (row.number.isNumber())
                lines.push_back(row.value.toText() + " " + row.decal.toText() + " " + row.designatorText);
        EXPECT_EQ(lines, c.bomLines);
    }
}

} // namespace
} // namespace tw
