// The Protel / Tango netlists of real writers, read by the Protel 99se reader.

#include "sources/reader_test_support.h"
#include "support/sample_test.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The rows picked are mostly the first, a middle and the last component, such as 1, 34 and 67 of
// 67, so one component dropped or doubled on the way shifts a later row and shows up.
TW_SAMPLE_TEST(Protel99seSamples, OneRowPerComponent) {
    // checkSamples compares the number of files with the number of expectations, so without this
    // skip an absent folder would fail with 0 against 12. GTEST_SKIP also returns, so nothing
    // below runs.
    if (test::sampleFiles("protel_tango").empty())
        GTEST_SKIP() << "no samples under " << TALLOWIN_SAMPLES;
    // The comment shared by the one-pin connectors of the tinycad files.
    const std::string pin = "1 Pin Connector";
    // Files are matched by name, so the order here is free, but the folder and this list must
    // agree: a sample without an entry fails, and so does an entry without its file. The rows hold
    // designator, footprint and comment.
    test::checkSamples(
        "Protel99se", "protel_tango",
        {
            {"lepton_JD-tango.out",
             11,
             {{1, {"A1", "PATTERN", "model"}},
              {6, {"Rlm", "PATTERN", "RESISTOR"}},
              {11, {"X1", "PATTERN", "LVD"}}}},
            {"lepton_SlottedOpamps-tango.out", 1, {{1, {"U1", "PATTERN", "LM324"}}}},
            {"lepton_TwoStageAmp-tango.out",
             23,
             {{1, {"A1", "PATTERN", "model"}},
              {12, {"R2", "PATTERN", "RESISTOR"}},
              {23, {"Vinput", "none", "vsin"}}}},
            {"lepton_powersupply-tango.out",
             12,
             {{1, {"C1", "PATTERN", "POLARIZED_CAPACITOR"}},
              {6, {"F1", "PATTERN", "FUSE"}},
              {12, {"U2", "PATTERN", "LM317"}}}},
            {"tinycad_Altitude_Drive_Circuit.net",
             67,
             {{1, {"J1", "1PIN", pin}}, {34, {"P3-9", "1PIN", pin}}, {67, {"J10b", "1PIN", pin}}}},
            {"tinycad_Azimuth_Drive_Circuit.net",
             67,
             {{1, {"J1", "1PIN", pin}}, {34, {"P4-9", "1PIN", pin}}, {67, {"J12a", "1PIN", pin}}}},
            {"tinycad_Board_Connection_Diagram.net", 0, {}}, // an empty file: stops, no workbook
            {"tinycad_Dual_PSU.net",
             16,
             {{1, {"J1a", "1PIN", pin}},
              {8, {"C12", "ELECTRO", "4700/35"}},
              {16, {"R11", "RESISTOR", "4k7"}}}},
            {"tinycad_Dual_PSU_2.net",
             38,
             {{1, {"J4d", "1PIN", pin}}, {19, {"J5b", "1PIN", pin}}, {38, {"HS4", "HEATSINK", "HEATSINK"}}}},
            {"tinycad_Focus_Bipolar_Motor_Circuit.net",
             25,
             {{1, {"P1-16", "1PIN", pin}}, {13, {"U7", "16DIL", "MC3479"}}, {25, {"J3", "1PIN", pin}}}},
            {"tinycad_LED_Plate.net",
             24,
             {{1, {"D9", "LED", "HLMP-1700"}},
              {12, {"D6", "DIODE", "1N4007"}},
              {24, {"J8", "2PIN", "2 PIN HEADER"}}}},
            {"tinycad_Parallel_Port_and_Handpad_Connect.net",
             28,
             {{1, {"P1", "DB25", "DB25"}}, {14, {"RJ1-3", "1PIN", pin}}, {28, {"J3", "1PIN", pin}}}},
        });
}

} // namespace
} // namespace tw
