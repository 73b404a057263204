#include "common/text_lines.h"
#include "sources/netlist_formats.h"
#include "sources/reader_test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::Rows;

TEST(PcadLines, ComponentLines) {
    struct Case {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"footprint and value", "{I 0603,10K.PRT R1\n", {{"R1", "0603", "10K"}}},
        {"another", "{I SOT23,BC847.PRT Q2\n", {{"Q2", "SOT23", "BC847"}}},
        {"no name", "{I TP\n", {{"TP", "", ""}}},
        {"the writer's default: footprint alone", "{I 14DIP300.PRT U1\n", {{"U1", "14DIP300", ""}}},
        {"more than one comma", "{I 0805,X7R,100nF.PRT C7\n", {{"C7", "0805", "X7R,100nF"}}},
        {"a value with a decimal point", "{I 0603,4.7K.PRT R5\n", {{"R5", "0603", "4.7K"}}},
        {"no extension", "{I 0603,10K R1\n", {{"R1", "0603", ""}}},
        {"indented", "   {I 0603,10K.PRT R1\n", {{"R1", "0603", "10K"}}},
        {"a trailing space", "{I 0603,10K.PRT R1 \n", {{"R1", "0603", "10K"}}},
        {"tabs separate as spaces do", "{I\t0603,10K.PRT\tR1\n", {{"R1", "0603", "10K"}}},
        {"mentioned inside other text", "note {I 0603,10K.PRT R1\n", {{"R1", "0603", "10K"}}},
        {"other lines, empty ones too, are passed over",
         "{COMPONENT ORCAD.PCB\n\n{I 0603,10K.PRT R1\n{CN\n1 N00012\n}\n\n{i 0603.PRT R9\n{I 0805,1uF.PRT "
         "C1\n}\n",
         {{"R1", "0603", "10K"}, {"C1", "0805", "1uF"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::rowsOf(readPcadNetlist, c.bytes), c.rows) << c.name;
}

TEST(PcadRun, FixtureGivesOneRowPerComponent) {
    test::ReaderRun run("Pcad.dll", std::filesystem::path(TALLOWIN_TEST_DATA) / "pcad_indented_entries.net");
    ASSERT_EQ(run.status, Status::Done);
    EXPECT_EQ(run.sheetRows(), (Rows{{"U1", "14DIP300", ""}, {"R1", "0603", "10K"}, {"R2", "0603", "4.7K"}}));
    EXPECT_EQ(run.h.dialogs.shown().front().text, "请选择由Orcad产生的PCAD格式net文件");
    EXPECT_TRUE(run.h.dialogs.messages().empty()); // nothing lost
}

} // namespace
} // namespace tw
