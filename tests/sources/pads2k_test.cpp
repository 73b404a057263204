#include "common/text_lines.h"
#include "sources/netlist_formats.h"
#include "sources/reader_test_support.h"
#include "support/sample_test.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::Rows;

TEST(Pads2kLines, PartLinesAndHeadings) {
    struct Case {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"footprint and value", "*PART*\nR1 RES 0603,10K\n", {{"R1", "0603", "10K"}}},
        {"value after the first comma", "*PART*\nC7 CAP 0805,X7R,100nF\n", {{"C7", "0805", "X7R,100nF"}}},
        {"no comma: footprint from the last field, no value", "*PART*\nU3 SOIC8\n", {{"U3", "SOIC8", ""}}},
        {"a tab separates as a space does", "*PART*\nA1\tunknown\n", {{"A1", "unknown", ""}}},
        {"a run of spaces", "*PART*\nR1     0603\n", {{"R1", "0603", ""}}},
        {"headings before the parts and a blank line after them",
         "!PADS-POWERPCB-V3.0-MILS!\r\n\r\n*PART*\r\nU1\tunknown\r\n\r\n*NET*\r\n*SIGNAL* GND\r\n U1.2\r\n",
         {{"U1", "unknown", ""}}},
        {"a blank line right after *PART*",
         "*PADS2000*\n*PART*\n\nR1 RES 0603,10K\n\n*NET*\n",
         {{"R1", "0603", "10K"}}},
        {"*PA lines skipped wherever they stand",
         "*PART*\nR1 RES 0603,10K\n*PADS-NOTE*\nR2 RES 0603,1K\n",
         {{"R1", "0603", "10K"}, {"R2", "0603", "1K"}}},
        {"without *PART*, a blank line after the headings ends the list",
         "*PADS2000*\n\nR1 RES 0603,10K\n",
         {}},
        {"without *PART*, the lines from the first are read",
         "*PADS2000*\nR1 RES 0603,10K\n\nR2 X\n",
         {{"R1", "0603", "10K"}}},
        {"without *PART*, a heading lacking *PA is a part",
         "!PADS-POWERPCB-V3.0-MILS!\nR1 0603\n",
         {{"", "!PADS-POWERPCB-V3.0-MILS!", ""}, {"R1", "0603", ""}}},
        {"a line of blanks is passed over",
         "*PART*\nR1 RES 0603,10K\n \t \nR2 RES 0603,1K\n",
         {{"R1", "0603", "10K"}, {"R2", "0603", "1K"}}},
        {"a blank line inside the list is passed over",
         "*PART*\nR1 RES 0603,10K\n\nR2 RES 0603,1K\n",
         {{"R1", "0603", "10K"}, {"R2", "0603", "1K"}}},
        {"blanks before the designator",
         "*PART*\n R14 RES0603\n\tC1 C0603\n",
         {{"R14", "RES0603", ""}, {"C1", "C0603", ""}}},
        {"the list ends at the end of the file",
         "*PART*\nR1 0603\n\n\nR2 0805",
         {{"R1", "0603", ""}, {"R2", "0805", ""}}},
        {"only headings", "*PADS2000*\n*PART*\n", {}},
        // PADS's own "REF PARTTYPE@DECAL": the comment before the last "@", the footprint after it.
        {"value at footprint", "*PADS-PCB*\n*PART*\nR3 2.2k@0805\n", {{"R3", "0805", "2.2k"}}},
        {"spaces and commas stay in the comment",
         "*PART*\nLOGO1 Bitmap 310x49@LOGO\nC5\t10,0x400V@CAP_RAD\nVD3 SS12|(SS13,SS14)@SMTDIODE\n",
         {{"LOGO1", "LOGO", "Bitmap 310x49"},
          {"C5", "CAP_RAD", "10,0x400V"},
          {"VD3", "SMTDIODE", "SS12|(SS13,SS14)"}}},
        {"the last \"@\" splits", "*PART*\nU1 A@B@SO8\n", {{"U1", "SO8", "A@B"}}},
        {"blanks around the fields", "*PART*\n R1   220@0805  \n", {{"R1", "0805", "220"}}},
        {"an empty part type or decal",
         "*PART*\nR1 @0805\nR2 10K@\n",
         {{"R1", "0805", ""}, {"R2", "", "10K"}}},
        {"an \"@\" in the designator alone keeps the comma rule",
         "*PART*\nR@1 RES 0603,10K\n",
         {{"R@1", "0603", "10K"}}},
        // Every PADS netlist is headed: the lines of another format yield no parts.
        {"no PADS heading", "[\nJ1a\n1PIN\n1 Pin Connector\n\n]\n", {}},
        {"*PADS-PCB* mentioned inside a line is no heading", "notes on *PADS-PCB* files\nR1 0603\n", {}},
        {"a section heading ends the list without a blank line",
         "*PART*\nR1 RES 0603,10K\n*NET*\n*SIGNAL* GND\n R1.1 C1.2\n",
         {{"R1", "0603", "10K"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::rowsOf(readPads2kNetlist, c.bytes), c.rows) << c.name;
}

TEST(Pads2kLines, LostDetailsAreReported) {
    const auto r = readPads2kNetlist(
        textLinesFromBytes("*PART*\nU3 SOIC8\n  \nR1 RES 0603,1K\nR3 2.2k@0805\n,X\n", "t.asc"));
    const std::vector<std::string> kinds{"part lines without a comma, value left empty",
                                         "components without a designator"};
    EXPECT_EQ(r.warnings, kinds);
}

TW_SAMPLE_TEST(Pads2kSamples, OneRowPerComponent) {
    if (test::sampleFiles("pads").empty())
        GTEST_SKIP() << "no samples under " << TALLOWIN_SAMPLES;
    test::checkSamples(
        "Pads2k.dll", "pads",
        {
            {"lepton_JD-pads.out",
             11,
             {{1, {"A1", "unknown", ""}},
              {2, {"CM", "unknown", ""}},
              {9, {"V1", "none", ""}},
              {11, {"X1", "unknown", ""}}}},
            {"lepton_SlottedOpamps-pads.out", 1, {{1, {"U1", "unknown", ""}}}},
            {"lepton_TwoStageAmp-pads.out",
             23,
             {{1, {"A1", "unknown", ""}}, {8, {"COUT", "unknown", ""}}, {23, {"VINPUT", "none", ""}}}},
            {"lepton_powersupply-pads.out",
             12,
             {{1, {"C1", "unknown", ""}}, {5, {"CONN1", "unknown", ""}}, {12, {"U2", "unknown", ""}}}},
        });
}

TEST(Pads2kRun, DialogueAsksForAnAscFile) {
    test::ScratchDir dir;
    test::ReaderRun run("Pads2k.dll", dir.write("d.asc", "*PART*\r\nR1 RES 0603,10K\r\n"));
    ASSERT_EQ(run.status, Status::Done);
    EXPECT_EQ(run.h.dialogs.shown().front().text, "请选择Orcad产生的pads格式的asc文件");
}

} // namespace
} // namespace tw
