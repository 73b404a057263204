// PADS-PCB netlists as other writers lay them out, read to the end by the PADS 2000 reader.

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

} // namespace
} // namespace tw
