#include "common/text_lines.h"
#include "sources/netlist_formats.h"
#include "sources/reader_test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::Rows;

TEST(MentorLines, ComponentLines) {
    struct Case {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"footprint and value", "R1 RES 0603,10K\n", {{"R1", "0603", "10K"}}},
        {"value after the last comma", "C7 CAP 0805,X7R,100nF\n", {{"C7", "0805", "100nF"}}},
        {"no comma: footprint from the last field, no value",
         "R1 RES 0603,10K\nU3 SOIC8\n",
         {{"R1", "0603", "10K"}, {"U3", "SOIC8", ""}}},
        {"first comma before the last space",
         "J1,HDR 2X5\nR1 RES 0603,10K\n",
         {{"J1,HDR", "", "HDR 2X5"}, {"R1", "0603", "10K"}}},
        {"one word", "TP1\nR1 RES 0603,10K\n", {{"", "TP1", ""}, {"R1", "0603", "10K"}}},
        // Without one line of the "REF PART FOOTPRINT,VALUE" shape the file is of another format.
        {"no line with footprint and value", "U3 SOIC8\nJ1,HDR 2X5\nTP1\n", {}},
        {"a Protel netlist's entry", "[\nJ1a\n1PIN\n1 Pin Connector\n\n]\n", {}},
        {"tabs separate as spaces do", "R2\tRES\t0603,1K\n", {{"R2", "0603", "1K"}}},
        {"surrounding spaces removed", "  R3 RES 0603,2K  \n", {{"R3", "0603", "2K"}}},
        {"headings skipped", "# Mentor\n#\tRef Part\nR1 RES 0603,10K\n", {{"R1", "0603", "10K"}}},
        {"a hash and a space skip a component line",
         "R1 RES 0603,10K # spare\nR2 RES 0603,1K\n",
         {{"R2", "0603", "1K"}}},
        {"a hash without a space is data", "TP#1 PAD,X\n", {{"TP#1", "PAD", "X"}}},
        {"a blank line after the headings ends the reading", "# Mentor\n\nR1 RES 0603,10K\n", {}},
        {"a line of spaces is blank", "# Mentor\n  \t \nR1 RES 0603,10K\n", {}},
        {"a blank line ends the list", "R1 RES 0603,10K\n\nR2 RES 0603,1K\n", {{"R1", "0603", "10K"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::rowsOf(readMentorComponents, c.bytes), c.rows) << c.name;
}

TEST(MentorLines, LostDetailsAreReported) {
    const auto r = readMentorComponents(textLinesFromBytes("U3 SOIC8\nTP1\nR1 RES 0603,1K\n", "t.cmp"));
    const std::vector<std::string> kinds{"component lines without a comma, value left empty",
                                         "component lines without a comma, value left empty",
                                         "components without a designator"};
    EXPECT_EQ(r.warnings, kinds);
}

TEST(MentorRun, FixtureGivesOneRowPerComponent) {
    test::ReaderRun run("Mentor.dll",
                        std::filesystem::path(TALLOWIN_TEST_DATA) / "mentor_headings_parts_blank_end.cmp");
    ASSERT_EQ(run.status, Status::Done);
    EXPECT_EQ(
        run.sheetRows(),
        (Rows{
            {"R1", "0603", "10K"}, {"C7", "0805", "100nF"}, {"U3", "SOIC8", ""}, {"J1,HDR", "", "HDR 2X5"}}));
    const auto& open = run.h.dialogs.shown().front();
    EXPECT_EQ(open.text, "请选择由Orcad产生的Mentor EE格式CMP文件");
    EXPECT_EQ(run.h.state.PartCount, Value(4));
}

} // namespace
} // namespace tw
