// The assembly files as text: the lines as a house's limits and case make them, rotations and
// lengths in its conventions, the pads' box a centre comes from, the corrections, and the checks
// of the two files against each other.

#include "export/assembly_checks.h"
#include "export/assembly_csv.h"
#include "export/assembly_geometry.h"
#include "export/assembly_rotations.h"

#include "common/errors.h"
#include "hosts/pads/document.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw::assembly {
namespace {

Line line(const char* comment, const char* footprint, std::vector<std::string> designators,
          bool fitted = true) {
    return {comment, footprint, std::move(designators), fitted, {}};
}

std::vector<std::string> many(const char* prefix, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

TEST(BomFile, LinesSplitAtTheHousesLimitInItsCaseTheNotFittedKeptOrLeftOut) {
    Plan plan;
    plan.lines = {line("10K", "O603", many("r", 450)), line("NC", "O603", {"r451"}, false),
                  line("10K", "O603", {"r452"}, false)};
    const Profile jlc = builtInProfile("jlcpcb");
    const auto lines = bomFileLines(plan, jlc, {});
    ASSERT_EQ(lines.size(), 3u) << "450 designators in lines of 200; the not fitted left out";
    EXPECT_EQ(lines[0].designators.size(), 200u);
    EXPECT_EQ(lines[0].designators.front(), "R1");
    EXPECT_EQ(lines[2].designators.size(), 50u);
    EXPECT_EQ(lines[2].designators.back(), "R450");
    const std::string text = bomCsv(lines, jlc, jlc.bom.columns);
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"
                                 "Comment,Designator,Footprint,LCSC Part #\r\n10K,\"R1,R2,R3,"))
        << text.substr(0, 80);
    EXPECT_NE(text.find("\r\n10K,\"R401,R402,"), std::string::npos);

    const Profile generic = builtInProfile("generic");
    const auto kept = bomFileLines(plan, generic, {});
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].designators.size(), 450u);
    EXPECT_EQ(kept[1].comment, "DNP");
    EXPECT_EQ(kept[2].comment, "DNP 10K");
    EXPECT_EQ(kept[2].designators, (std::vector<std::string>{"r452"})) << "as designed";
}

TEST(BomFile, ByteOrderMarkCrLfAndQuotingOfCommasAndQuotes) {
    std::vector<DesignPart> board(2);
    board[0].designator = "C1";
    board[0].partType = "GRM21";
    board[0].attributes = {{"Manufacturer #1", "Murata"}};
    board[1].designator = "C2";
    board[1].partType = "GRM21";
    board[1].attributes = {{"Manufacturer #1", "Murata"}};
    Plan plan;
    plan.lines = {line("10uF, 16V \"X5R\"", "O805", {"C1", "C2"}), line("NC", "O603", {"R5"}, false)};
    plan.lines[0].parts = {&board[0], &board[1]};
    const Profile generic = builtInProfile("generic");
    const auto lines = bomFileLines(plan, generic, {});
    EXPECT_EQ(bomCsv(lines, generic, generic.bom.columns), "\xEF\xBB\xBF"
                                                           "Comment,Designator,Footprint,Quantity\r\n"
                                                           "\"10uF, 16V \"\"X5R\"\"\",\"C1,C2\",O805,2\r\n"
                                                           "DNP,R5,O603,1\r\n");
    // Another list of columns, in the names another house loads; attributes and part types.
    EXPECT_EQ(bomCsv(lines, generic, parseColumns("Designator,Value,Footprint,Qty,Manufacturer,Part Type")),
              "\xEF\xBB\xBF"
              "Designator,Value,Footprint,Qty,Manufacturer,Part Type\r\n"
              "\"C1,C2\",\"10uF, 16V \"\"X5R\"\"\",O805,2,Murata,GRM21\r\n"
              "R5,DNP,O603,1,,\r\n");
}

// PADS turns a bottom part the other way round, as seen from below; the houses read it otherwise.
TEST(PlacementFile, RotationsLengthsAndSidesInEachHousesConventions) {
    DesignPart top, bottom;
    top.designator = "R1";
    bottom.designator = "R2";
    Placement t{&top, false, 1000, 500, 90};
    Placement b{&bottom, true, 1000, -500, 30};
    struct Case {
        const char* profile;
        const char* top;
        const char* bottom;
    };
    const Case cases[] = {
        {"generic", "R1 25.400mm 12.700mm Top 90", "R2 25.400mm -12.700mm Bottom 30"},
        {"jlcpcb", "R1 25.400mm 12.700mm Top 90", "R2 25.400mm -12.700mm Bottom 330"},
        {"macrofab", "R1 1000.00 500.00 1 90", "R2 1000.00 -500.00 2 330"},
        {"kicad", "r1 25.4000 12.7000 top 90.0000", "r2 25.4000 -12.7000 bottom 150.0000"},
    };
    for (const Case& c : cases) {
        Plan plan;
        plan.placements = {t, b};
        const Profile p = builtInProfile(c.profile);
        const auto rows = placementRows(plan, p, false, 0.0254);
        ASSERT_EQ(rows.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const PlacementRow& r = rows[i];
            std::string got = r.designator + " " + r.x + " " + r.y + " " + r.side + " " + r.rotation;
            if (std::string(c.profile) == "kicad")
                got[0] = 'r';
            EXPECT_EQ(got, i ? c.bottom : c.top) << c.profile;
        }
    }
    // Negated X below, inches, and a rotation that rounds to a whole turn.
    Profile own = builtInProfile("generic");
    own.negateBottomX = true;
    own.unit = Unit::Inch;
    own.unitSuffix = "in";
    own.rotationDecimals = 1;
    Plan plan;
    b.rotation = 359.96;
    plan.placements = {b};
    const auto rows = placementRows(plan, own, false, 0.0254);
    EXPECT_EQ(rows[0].x + " " + rows[0].rotation, "-1.000in 0.0");
}

TEST(PadBox, CopperOfEveryShapeTurnedAndMirrored) {
    using pads::DecalPad;
    using pads::PadShape;
    // A round pad, a square one with a corner, an oval finger along 90, a rectangle off its terminal.
    const std::vector<DecalPad> pads = {
        {-100, 0, PadShape::Round, 40, 40, 0, 0, 0, 0},
        {100, 0, PadShape::Square, 40, 40, 0, 0, 5, 0},
        {0, 100, PadShape::Oval, 20, 60, 90, 0, 0, 0},
        {0, -100, PadShape::Rectangle, 20, 60, 0, 10, 0, 0},
    };
    const Box own = padBox(pads, false, 0);
    EXPECT_DOUBLE_EQ(own.left, -120);
    EXPECT_DOUBLE_EQ(own.right, 120);
    EXPECT_DOUBLE_EQ(own.top, 130);
    EXPECT_DOUBLE_EQ(own.bottom, -110);
    // Turned a quarter: what was up is left; mirrored as well, it is right.
    const Box turned = padBox(pads, false, 90);
    EXPECT_NEAR(turned.left, -130, 1e-9);
    EXPECT_NEAR(turned.right, 110, 1e-9);
    const Box mirrored = padBox(pads, true, 90);
    EXPECT_NEAR(mirrored.left, -110, 1e-9);
    EXPECT_NEAR(mirrored.right, 130, 1e-9);
    // An oval at 45 degrees: its ends are half circles.
    const Box oval = padBox({{0, 0, PadShape::Oval, 20, 60, 45, 0, 0, 0}}, false, 0);
    EXPECT_NEAR(oval.right, 20 * std::sqrt(0.5) + 10, 1e-9);
    EXPECT_TRUE(padBox({}, false, 0).empty);
}

TEST(RotationRules, FromAFileAndThePartsOwnAttributeFirstMatchAnyCase) {
    test::ScratchDir dir;
    const auto rules = readRotationRules(dir.write("rot.csv", "pattern,rotation,dx,dy\r\n"
                                                              "# SOT-23 on its reel\r\n"
                                                              "sot23*,180\r\n"
                                                              "\"QFN,32\",90,0.25,-4mil\r\n"
                                                              "SOT*,270,0,0\r\n"));
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[1].pattern, "QFN,32");
    EXPECT_DOUBLE_EQ(rules[1].correction.dx, 0.25);
    EXPECT_DOUBLE_EQ(rules[1].correction.dy, -4 * 0.0254);
    DesignPart q;
    q.designator = "Q1";
    q.decal = "SOT23-3";
    q.partType = "BC847";
    EXPECT_EQ(correctionOf(q, rules)->from, "rot.csv, line 3 (sot23*)");
    q.decal = "SOT223";
    EXPECT_EQ(correctionOf(q, rules)->rotation, 270);
    q.decal = "TO92";
    EXPECT_FALSE(correctionOf(q, rules));
    q.partType = "qfn,32";
    EXPECT_EQ(correctionOf(q, rules)->rotation, 90) << "by its part type";
    q.attributes = {{"Rotation Offset", "-90, 0, 0.5"}};
    const auto own = correctionOf(q, rules);
    EXPECT_EQ(own->rotation, -90);
    EXPECT_EQ(own->dy, 0.5);
    EXPECT_EQ(own->from, "attribute Rotation Offset");
    q.attributes = {{"Rotation Offset", "ninety"}};
    EXPECT_TRUE(test::errorOf([&] {
                    correctionOf(q, rules);
                }).starts_with("Q1: attribute Rotation Offset \"ninety\" is no correction"));

    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"SOT23,ninety\n", "r.csv, line 1: the rotation \"ninety\" is no number of degrees"},
        {"SOT23\n", "r.csv, line 1: a rule is pattern, rotation[, dx, dy]"},
        {"SOT23,90,1,2,3\n", "r.csv, line 1: a rule is pattern, rotation[, dx, dy]"},
        {"pattern,rotation\nSOT23,90,1in\n", "r.csv, line 2: dx \"1in\" is no length"},
        {",90\n", "r.csv, line 1: the pattern is empty"},
        {"\"SOT23,90\n", "r.csv, line 1: a quote is left open"},
    };
    for (const Case& c : cases) {
        const std::string message = test::errorOf([&] { readRotationRules(dir.write("r.csv", c.text)); });
        EXPECT_TRUE(message.starts_with(c.message)) << message;
    }
}

TEST(CheckFiles, WhatStopsTheExportAndWhatItWarnsOf) {
    std::vector<DesignPart> parts(4);
    const char* names[] = {"R1", "R2", "r3", "C1"};
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].designator = names[i];
    Plan plan;
    plan.lines = {line("10K", "O603", {"R1", "R2", "R3", "R9"}), line("", "", {"C1"}),
                  line("1K", "O603", {"R2"})};
    plan.placements = {{&parts[0], false, 0, 0, 0},
                       {&parts[1], false, 500, 0, 0},
                       {&parts[2], false, 1000, 0, 0},
                       {&parts[3], false, 0.5, 1, 0}}; // C1 on R1's spot, 0.0254 mm off
    Profile p = builtInProfile("generic");
    p.designatorsPerLine = 3;
    p.longLines = LongLines::Stop;
    const auto rows = placementRows(plan, p, false, 0.0254);
    const CheckResult r = checkFiles(bomFileLines(plan, p, {}), rows, true, p, 0.0254);
    EXPECT_EQ(r.faults,
              (std::vector<std::string>{
                  "designators in the BOM twice: R2",
                  "BOM lines of more than the 3 designators the profile generic allows a line: R1 ... R9 (4)",
                  "fitted BOM lines without a comment (no value, part type or footprint): C1",
                  "fitted BOM lines without a footprint: C1",
                  "fitted in the BOM but not in the placement file (not on the board): R3 (r3 in the other "
                  "file), R9",
                  "in the placement file but in no fitted BOM line: r3 (R3 in the other file)",
              }));
    EXPECT_EQ(r.warnings, (std::vector<std::string>{"parts on the same spot of one side: R1 and C1"}));
    EXPECT_EQ(someOf(many("R", 13)), "R1, R2, R3, R4, R5, R6, R7, R8, R9, R10 and 3 more");
}

// What a spreadsheet would run gets an apostrophe in front; a value that reads as written stays.
TEST(CsvField, NoFieldStartsAFormulaAndValuesWithASignStayAsWritten) {
    const std::pair<std::string, std::string> cases[] = {
        {"=HYPERLINK(\"http://x\",\"Click\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"Click\"\")\""},
        {"@SUM(1)", "'@SUM(1)"},
        {"=", "'="},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"-1+2", "'-1+2"},
        {"+A1", "'+A1"},
        {"-R1", "'-R1"},
        {"+SUM(A1:A3)", "'+SUM(A1:A3)"},
        {"--VCC", "'--VCC"},
        {"- 5", "'- 5"},
        {"+-5", "'+-5"},
        {"-5%+1", "'-5%+1"},
        {"+(1)", "'+(1)"},
        // Values with a sign that no spreadsheet reads as a formula.
        {"+5V", "+5V"},
        {"-12V", "-12V"},
        {"+3.3V", "+3.3V"},
        {"-0.1uF", "-0.1uF"},
        {"-40~+85C", "-40~+85C"},
        {"+/-5%", "+/-5%"},
        {"-12", "-12"},
        {"+5%", "+5%"},
        {"-1E3", "-1E3"},
        {"-1E3V", "-1E3V"},
        {"+-5V", "+-5V"},
        {"-", "-"},
        {"--", "--"},
        {"", ""},
        // No NUL byte ever goes into the file.
        {std::string("10\0K", 4), "10K"},
        {std::string("\0=1", 3), "'=1"},
        {"a=b", "a=b"},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(csvField(text), field) << text;
    // A tab-separated file quotes a tab, not a comma.
    EXPECT_EQ(csvField("a\tb", '\t'), "\"a\tb\"");
    EXPECT_EQ(csvField("a,b", '\t'), "a,b");
}

} // namespace
} // namespace tw::assembly
