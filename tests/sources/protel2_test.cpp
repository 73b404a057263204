#include "common/text_lines.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"
#include "sources/netlist_formats.h"
#include "sources/reader_test_support.h"
#include "support/sample_test.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::Rows;

constexpr const char* kHeading = "PROTEL NETLIST 2.0\r\n";

// A block as lepton's writer lays it out: 58 lines from "[" to "]".
std::string block58(const std::string& d, const std::string& f, const std::string& v,
                    const std::string& keyword = "DESIGNATOR") {
    std::string b = "[\r\n" + keyword + "\r\n" + d + "\r\nFOOTPRINT\r\n" + f + "\r\nPARTTYPE\r\n" + v +
                    "\r\nDESCRIPTION\r\n" + v + "\r\n";
    for (int i = 1; i <= 16; ++i)
        b += "Part Field " + std::to_string(i) + "\r\n*\r\n";
    for (int i = 1; i <= 8; ++i)
        b += "LIBRARYFIELD" + std::to_string(i) + "\r\n\r\n";
    return b + "]\r\n";
}

// OrCAD's documented block of 10 lines.
std::string block10(const std::string& d, const std::string& f, const std::string& v) {
    return "[\r\nDESIGNATOR\r\n" + d + "\r\nFOOTPRINT\r\n" + f + "\r\nPARTTYPE\r\n" + v +
           "\r\nDESCRIPTION\r\nResistor\r\n]\r\n";
}

const std::string kNets = "(\r\nGND\r\nR1-1 RES-1 PASSIVE\r\n)\r\n";

TEST(Protel2Lines, BlocksFoundByTheirKeywords) {
    struct Case {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const Rows three{{"R1", "0603", "10K"}, {"C1", "0805", "100nF"}, {"U1", "SOIC8", "LM358"}};
    const Case cases[] = {
        {"three 58-line blocks",
         kHeading + block58("R1", "0603", "10K") + block58("C1", "0805", "100nF") +
             block58("U1", "SOIC8", "LM358") + kNets,
         three},
        {"three 10-line blocks",
         kHeading + block10("R1", "0603", "10K") + block10("C1", "0805", "100nF") +
             block10("U1", "SOIC8", "LM358"),
         three},
        {"one heading line more",
         kHeading + std::string("extra heading\r\n") + block58("R1", "0603", "10K") +
             block58("C1", "0805", "100nF") + block58("U1", "SOIC8", "LM358"),
         three},
        {"DESIGNATOR with a space is no keyword",
         kHeading + block58("R1", "0603", "10K", "DESIGNATOR ") + block58("C1", "0805", "100nF"),
         {{"C1", "0805", "100nF"}}},
        {"the net section ends the reading",
         kHeading + block10("R1", "0603", "10K") + "(\r\n" + block10("C1", "0805", "100nF"),
         {{"R1", "0603", "10K"}}},
        {"keywords in another order, empty value, spaces kept",
         "[\nPARTTYPE\n\nFOOTPRINT\n 0603 \nDESIGNATOR\nR7\n]\n",
         {{"R7", " 0603 ", ""}}},
        {"a value that reads like a keyword stays a value",
         "[\nDESIGNATOR\nR1\nPARTTYPE\nFOOTPRINT\nFOOTPRINT\n0402\n]\n",
         {{"R1", "0402", "FOOTPRINT"}}},
        {"a keyword just before the end of its block", "[\nDESIGNATOR\nR1\nFOOTPRINT\n]\n", {{"R1", "", ""}}},
        {"lines outside blocks are passed over",
         "DESIGNATOR\nR9\n" + block10("R1", "0603", "10K"),
         {{"R1", "0603", "10K"}}},
        {"block cut short by the end of the file",
         "[\nDESIGNATOR\nR1\nFOOTPRINT\n0603",
         {{"R1", "0603", ""}}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::rowsOf(readProtel2Netlist, c.bytes), c.rows) << c.name;
}

TEST(Protel2Lines, LostDetailsAreReported) {
    const auto r =
        readProtel2Netlist(textLinesFromBytes(block58("R1", "0603", "10K", "DESIGNATOR ") +
                                                  "[\nDESIGNATOR\nC1\n]\n[\nDESIGNATOR\nC2\nPARTTYPE\n1n\n",
                                              "t.net"));
    EXPECT_EQ(r.parts.size(), 2u);
    const std::vector<std::string> kinds{
        "component blocks without a \"DESIGNATOR\" line skipped",
        "components without a \"FOOTPRINT\" line, footprint left empty",
        "components without a \"PARTTYPE\" line, value left empty",
        "component blocks without their closing \"]\"",
        "components without a \"FOOTPRINT\" line, footprint left empty",
    };
    EXPECT_EQ(r.warnings, kinds);
}

TEST(Protel2Lines, TextFormatCoversThePartsRowsNotTheLines) {
    const std::string file = kHeading + block58("R1", "0603", "10K") + block10("C1", "0805", "100nF") + kNets;
    EXPECT_EQ(readProtel2Netlist(textLinesFromBytes(file, "t.net")).textFormatRows, 0u)
        << "the last data row";
    EXPECT_EQ(readProtel2Netlist(textLinesFromBytes("", "t.net")).textFormatRows, 0u);
}

TEST(Protel2Run, SheetTakesTheTextFormatOverThePartsRows) {
    test::ScratchDir dir;
    const std::string file = kHeading + block10("R1", "0603", "10K") + block10("C1", "0805", "100nF") + kNets;
    test::ReaderRun run("Protel2.dll", dir.write("p2.net", file));
    ASSERT_EQ(run.status, Status::Done);
    EXPECT_EQ(run.sheetRows(), (Rows{{"R1", "0603", "10K"}, {"C1", "0805", "100nF"}}));
    const auto& ws = run.h.ctx.readerBook->sheet(2);
    EXPECT_TRUE(ws.format(3, 6).isText()); // two parts, so A1:F3
    EXPECT_FALSE(ws.format(4, 1).isText());
    EXPECT_EQ(run.h.state.CurRow, 3);
    EXPECT_EQ(run.h.dialogs.shown().front().text, "请选择由Orcad产生的Protel2格式net文件");
    EXPECT_EQ(run.h.dialogs.shown().front().kind, "open");
}

TW_SAMPLE_TEST(Protel2Samples, OneRowPerComponent) {
    if (test::sampleFiles("protel2").empty())
        GTEST_SKIP() << "no samples under " << TALLOWIN_SAMPLES;
    test::checkSamples("Protel2.dll", "protel2",
                       {
                           {"lepton_JD-protelII.out",
                            11,
                            {{1, {"A1", "unknown", "model"}},
                             {2, {"Cm", "unknown", "20p"}},
                             {11, {"X1", "unknown", "LVD"}}}},
                           {"lepton_SlottedOpamps-protelII.out", 1, {{1, {"U1", "unknown", "LM324"}}}},
                           {"lepton_TwoStageAmp-protelII.out",
                            23,
                            {{3, {"A3", "unknown", ".options TEMP=25"}},
                             {8, {"Cout", "unknown", "2.2uF"}},
                             {23, {"Vinput", "none", "DC 1.6V AC 10MV SIN(0 1MV 1KHZ)"}}}},
                           {"lepton_powersupply-protelII.out",
                            12,
                            {{2, {"C2", "unknown", "0.1uF"}},
                             {5, {"CONN1", "unknown", "MAINS_CONNECTOR"}},
                             {12, {"U2", "unknown", "LM317"}}}},
                       });
}

// Over a million lines before the nets: sized by lines, the text format ran past the sheet's
// last row ("not a cell address: A1:F1049802").
TEST(Protel2Run, EighteenThousandPartsOfFullBlocksFitTheSheet) {
    std::string file = kHeading;
    constexpr std::size_t kParts = 18100;
    file.reserve(kParts * 560);
    for (std::size_t i = 1; i <= kParts; ++i)
        file += block58("D" + std::to_string(i), "0603", "LED");
    test::ScratchDir dir;
    test::ReaderRun run("Protel2.dll", dir.write("matrix.net", file + kNets));
    ASSERT_EQ(run.status, Status::Done);
    EXPECT_EQ(run.h.state.CurRow, static_cast<long long>(kParts + 1));
    const auto& ws = run.h.ctx.readerBook->sheet(2);
    EXPECT_EQ(ws.value(kParts + 1, 5), Value("D18100"));
    EXPECT_TRUE(ws.format(kParts + 1, 6).isText());
    EXPECT_FALSE(ws.format(kParts + 2, 1).isText());
}

} // namespace
} // namespace tw
