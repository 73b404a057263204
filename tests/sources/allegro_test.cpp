#include "common/text_lines.h"
#include "sources/netlist_formats.h"
#include "sources/reader_test_support.h"
#include "support/sample_test.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::Rows;

TEST(AllegroLines, PackageLinesAndSections) {
    struct Case {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const Case cases[] = {
        {"one part", "$PACKAGES\nSOT23,BC847!NPN; Q1\n$NETS\n", {{"Q1", "SOT23", "BC847"}}},
        {"every part of the package, not only the last",
         "$PACKAGES\n0603,10K! RES; R1 R2\n$NETS\n",
         {{"R1", "0603", "10K"}, {"R2", "0603", "10K"}}},
        {"designators separated by commas",
         "$PACKAGES\n0603,10K! RES; R1,R2, R3\n",
         {{"R1", "0603", "10K"}, {"R2", "0603", "10K"}, {"R3", "0603", "10K"}}},
        {"a list continued on the next lines",
         "$PACKAGES\r\n0603,'10k'! RES ; R1,\r\n\tR2,\r\n R3\r\nSOT23,BC847!NPN; Q1\r\n$NETS\r\nGND; "
         "R1.1,\r\n R2.1\r\n",
         {{"R1", "0603", "10k"}, {"R2", "0603", "10k"}, {"R3", "0603", "10k"}, {"Q1", "SOT23", "BC847"}}},
        {"a continuation stops at a section line",
         "$PACKAGES\n0603,10K! RES; R1,\n$NETS\n R2.1\n",
         {{"R1", "0603", "10K"}}},
        {"a line without a semicolon", "$PACKAGES\nU1\n", {{"U1", "", ""}}},
        {"an empty line", "$PACKAGES\n\n$NETS\n", {{"", "", ""}}},
        {"headings before the section are no parts",
         "(NETLIST)\n(Source: board.dsn)\n$PACKAGES\n0603,10K! RES; R1\n$NETS\n",
         {{"R1", "0603", "10K"}}},
        {"without a section line every line is a part",
         "(NETLIST)\n0603,10K! RES; R1\n$NETS\n",
         {{"(NETLIST)", "", ""}, {"R1", "0603", "10K"}}},
        // Without "$PACKAGES" and without one "fields! ...; designators" line the file is of
        // another format, whose every line would be a part.
        {"no section line and no package line",
         "*PADS-PCB*\n*PART*\nR1 220@0805\n\n*NET*\n*SIGNAL* GND\nR1.1\n",
         {}},
        {"a semicolon without a \"!\" before it is no package line", "# parts; R1 R2\nR1 RES 0603,10K\n", {}},
        {"nets on the first line", "$NETS\n$PACKAGES\n0603,10K! RES; R1\n", {}},
        {"other sections are no parts",
         "$PACKAGES\n0603,10K! RES; R1\n$A_PROPERTIES\n'ROOM' 'PWR'; R1\n$NETS\n",
         {{"R1", "0603", "10K"}}},
        {"a trailing space after the list", "$PACKAGES\nSOT23,BC847!NPN; Q1 \n", {{"Q1", "SOT23", "BC847"}}},
        {"a trailing space without a list", "$PACKAGES\nU1 \n", {{"", "", ""}}},
        {"fields in quotes",
         "$PACKAGES\n'0603','10K'! 'RES'; 'R1' 'R2'\n",
         {{"R1", "0603", "10K"}, {"R2", "0603", "10K"}}},
        {"more commas before the \"!\" stay in the value",
         "$PACKAGES\n0805,X7R,100nF! CAP; C7\n",
         {{"C7", "0805", "X7R,100nF"}}},
        {"no comma: package, part type and value between the \"!\"",
         "$PACKAGES\nsm1206! CAPACITOR! 100n; C3 C6\n",
         {{"C3", "sm1206", "100n"}, {"C6", "sm1206", "100n"}}},
        {"no comma, no package", "$PACKAGES\n! CAPACITOR! 20p; Cm\n", {{"Cm", "", "20p"}}},
        {"no comma, one \"!\"", "$PACKAGES\n'SOT23' ! 'BC847'; Q1\n", {{"Q1", "SOT23", "BC847"}}},
        {"a comma only after the \"!\"", "$PACKAGES\nSOT23!NPN,BC847; Q1\n", {{"Q1", "SOT23!NPN", ""}}},
        {"no \"!\"", "$PACKAGES\n0603,10K; R1\n", {{"R1", "0603", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::rowsOf(readAllegroNetlist, c.bytes), c.rows) << c.name;
}

TEST(AllegroLines, LostDetailsAreReported) {
    const auto r = readAllegroNetlist(textLinesFromBytes("$PACKAGES\nU1\n0603,10K! RES;\n\n", "t.net"));
    EXPECT_EQ(r.parts.size(), 3u);
    const std::vector<std::string> kinds{"package lines without a comma, footprint left empty",
                                         "components without a designator",
                                         "components without a designator"};
    EXPECT_EQ(r.warnings, kinds);
}

TW_SAMPLE_TEST(AllegroSamples, OneRowPerComponent) {
    if (test::sampleFiles("allegro_telesis").empty())
        GTEST_SKIP() << "no samples under " << TALLOWIN_SAMPLES;
    test::checkSamples(
        "Allegro.dll", "allegro_telesis",
        {
            {"lepton_JD-allegro.out",
             11,
             {{1, {"A1", "", "model"}},
              {2, {"Cm", "", "20p"}},
              {9, {"V1", "none", "pulse 3.3 0 1u 10p 10p 1.25u 2.5u"}},
              {11, {"X1", "", "LVD"}}}},
            {"lepton_SlottedOpamps-allegro.out", 1, {{1, {"U1", "", "LM324"}}}},
            {"lepton_TwoStageAmp-allegro.out",
             23,
             {{1, {"A1", "", "model"}},
              {8, {"Cout", "", "2.2uF"}},
              {23, {"Vinput", "none", "DC 1.6V AC 10MV SIN(0 1MV 1KHZ)"}}}},
            {"lepton_powersupply-allegro.out",
             12,
             {{1, {"C1", "", "2200uF"}}, {5, {"CONN1", "", "MAINS_CONNECTOR"}}, {12, {"U2", "", "LM317"}}}},
        });
}

} // namespace
} // namespace tw
