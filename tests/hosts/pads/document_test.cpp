// The PADS design documents on the real exports: what loads, what an engineer can check in the
// file, byte-identical saving, edits saved and read back.

#include "common/errors.h"
#include "hosts/pads/document.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace tw::pads {
namespace {

using test::padsSample;
using test::readFileBytes;

// Boards and schematics, real exports and synthetic ones. The last has no components at all, so a
// file without parts must survive loading and saving too.
const char* const kSamples[] = {
    "kicad_issue23241_partsandattr_real.asc",
    "kicad_issue23540_test_import_real.asc",
    "kicad_issue23297_real.asc",
    "kicad_issue23391_synthetic.asc",
    "kicad_issue23855_logic_real.txt",
    "kicad_parts_schematic_synthetic.txt",
    "kicad_v52_parttypes_logic_excerpt.txt",
};

// A multiset ignores the order of lines but keeps how often each occurs. getline cuts at the line
// feed, so a carriage return would stay in the text, and a last line without a line end still
// counts.
std::multiset<std::string> linesOf(const std::string& bytes) {
    std::multiset<std::string> out;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);)
        out.insert(l);
    return out;
}

// Lines of a not in b, with their repeats.
std::multiset<std::string> minus(const std::multiset<std::string>& a, const std::multiset<std::string>& b) {
    // set_difference needs both ranges sorted, which a multiset gives by itself. Repeats cancel
    // one for one: a line found three times in a and twice in b is left once.
    std::multiset<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.begin()));
    return out;
}

TW_SAMPLE_TEST(PadsDocument, EverySampleLoadsAndSavesUnchangedByteForByte) {
    test::ScratchDir dir;
    for (const char* name : kSamples) {
        const auto path = padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        // Loading alone must not mark a document as modified. The copy is saved to the scratch
        // directory, which leaves the sample as it is, and is then compared as bytes, so line ends
        // and padding count as well.
        const auto doc = Document::open(path);
        EXPECT_FALSE(doc->modified()) << name;
        const auto out = dir.file(name);
        doc->saveAs(out);
        EXPECT_EQ(readFileBytes(out), readFileBytes(path)) << name;
    }
}

// What a board file states about one part. Positions are in mils and the orientation in degrees;
// layer 1 is the top and 2 the bottom on these two-sided boards.
struct PartFacts {
    const char* file;
    const char* ref;
    const char* decal;
    const char* partType;
    std::size_t pins;
    int layer;
    const char* value; // "" for none
    bool smd;
    double x, y, orientation;
};

TW_SAMPLE_TEST(PadsDocument, BoardFactsFromTheFile) {
    // BASIC files store 38100 units a mil, so R1's 21336000 and 108966000 become 560 and 2860. The
    // divisors are written 38100.0 to keep the fraction: C2 lies at 152.7 and -0.9, which integer
    // division would turn into 152 and 0.
    const PartFacts cases[] = {
        // V5 BASIC: 38100 units a mil; R1's own Value beats its part type's 1.3K.
        {"kicad_issue23241_partsandattr_real.asc", "R1", "0805", "RES0805", 2, 2, "4.7K", true, 560, 2860,
         270},
        {"kicad_issue23241_partsandattr_real.asc", "J1", "104130-6", "104130-6", 34, 1, "", false, 1040, 3050,
         180},
        {"kicad_issue23241_partsandattr_real.asc", "U2", "SOP16", "PS2802-4-A", 16, 1, "", true, 1443, 2780,
         0},
        {"kicad_issue23241_partsandattr_real.asc", "J6", "PC104HOLE", "PC104HOLE", 1, 1, "", false, 200, 3350,
         0},
        // V10: the value comes from the part type.
        {"kicad_issue23540_test_import_real.asc", "C2", "0603/COND/RS", "CMS710-0603/100NF", 3, 1, "100nF",
         true, 5817870 / 38100.0, -34290 / 38100.0, 90},
        {"kicad_issue23297_real.asc", "R1", "RESC1005X40N", "300110", 2, 1, "1K00", true, 500, 500, 0},
        {"kicad_issue23297_real.asc", "D1", "SOT95P280X100-6N", "301189", 6, 1, "", true, 500, 300, 0},
        // MILS; E3 on the bottom; a drilled mounting hole.
        {"kicad_issue23391_synthetic.asc", "E3", "MTG_HOLE_ASYM", "MTG_HOLE_TYPE", 1, 2, "", false, 1500, 500,
         0},
        {"kicad_issue23391_synthetic.asc", "X2", "SQ_PIN1_CONN", "SQ_PIN1_TYPE", 2, 2, "", false, 3000, 1500,
         0},
    };
    for (const auto& c : cases) {
        const auto path = padsSample(c.file);
        TW_REQUIRE_SAMPLE(path);
        const auto doc = Document::open(path);
        SCOPED_TRACE(std::string(c.file) + " " + c.ref);
        ASSERT_EQ(doc->kind(), DesignKind::Board);
        // The design kind is asserted before this line, as layers, pins and the SMD flag are read
        // here as facts of a board part.
        Component& p = doc->component(c.ref);
        EXPECT_EQ(p.decal(), c.decal);
        EXPECT_EQ(p.partType(), c.partType);
        EXPECT_EQ(p.pins().size(), c.pins);
        EXPECT_EQ(p.layer(), c.layer);
        EXPECT_EQ(doc->layerName(p.layer()), c.layer == 1 ? "Top" : "Bottom");
        // value_or("") makes a missing value and an empty one look alike, which suits the "" of
        // the table; the schematic test tells the two apart.
        EXPECT_EQ(p.attribute("Value").value_or(""), c.value);
        EXPECT_EQ(p.isSmd(), c.smd);
        // Positions come from a division and get a tolerance; the orientations are whole degrees
        // and can be compared exactly.
        EXPECT_NEAR(p.positionX(), c.x, 1e-6);
        EXPECT_NEAR(p.positionY(), c.y, 1e-6);
        EXPECT_EQ(p.orientation(), c.orientation);
    }
}

TW_SAMPLE_TEST(PadsDocument, BoardCountsOrderAndPins) {
    const auto path = padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(path);
    const auto doc = Document::open(path);
    EXPECT_EQ(doc->componentCount(), 253u);
    // The std::size_t selects the lookup by position, counted from 0, instead of the one by
    // designator.
    EXPECT_EQ(doc->component(std::size_t{0}).name(), "J1");
    EXPECT_EQ(doc->component(std::size_t{6}).name(), "R1");
    EXPECT_TRUE(doc->component("J1").glued());
    EXPECT_EQ(doc->component("R1").labels().size(), 2u);
    EXPECT_EQ(doc->component("R1").labels()[1].text(), "Ref.Des.");
    // A part without the attribute gives an empty optional, not an empty text.
    EXPECT_FALSE(doc->component("R1").attribute("Manufacturer #1"));
    EXPECT_EQ(doc->component("R1").attribute("tolerance"), "5%") << "attribute names match without case";

    // The synthetic board: X1 at (3000, 500); its decal is "M", so terminal 2 lies 200 mm to the right
    // in this MILS file. X2 on the bottom is its mirror image.
    const auto small = padsSample("kicad_issue23391_synthetic.asc");
    TW_REQUIRE_SAMPLE(small);
    const auto b = Document::open(small);
    const Pin top = b->component("X1").pins()[1];
    // A mil is 0.0254 mm, so 200 mm are about 7874.02 mils and the pin of X1 lies near x =
    // 10874.02. On the bottom the offset changes sign, giving about -4874.02 for X2. The mirror
    // acts on x alone, so y stays that of the part.
    EXPECT_NEAR(top.positionX, 3000 + 200 / 0.0254, 1e-6);
    EXPECT_NEAR(top.positionY, 500, 1e-9);
    const Pin bottom = b->component("X2").pins()[1];
    EXPECT_NEAR(bottom.positionX, 3000 - 200 / 0.0254, 1e-6);
    EXPECT_NEAR(bottom.positionY, 1500, 1e-9);
    // The centre lies halfway to terminal 2, 100 mm from the part's origin, and so differs from
    // the part's position.
    EXPECT_NEAR(b->component("X1").centerX(), 3000 + 100 / 0.0254, 1e-6);
}

TW_SAMPLE_TEST(PadsDocument, V10LayerNamesAndRotatedPins) {
    const auto path = padsSample("kicad_issue23540_test_import_real.asc");
    TW_REQUIRE_SAMPLE(path);
    const auto doc = Document::open(path);
    EXPECT_EQ(doc->layerName(1), "Top");
    EXPECT_EQ(doc->layerName(2), "Bottom");
    EXPECT_EQ(doc->bottomLayer(), 2);
    // C1 at 90 degrees: terminal 1 (-1125000, 0) lands below the origin, on the route's first point.
    const Pin p1 = doc->component("C1").pins()[0];
    // Multiplying by 38100 turns mils back into file units, with one unit allowed for rounding. A
    // turn by 90 degrees takes (x, y) to (-y, x), so (-1125000, 0) becomes (0, -1125000): x stays
    // at the part's -5612130, and y falls by 1125000 from -34290 to -1159290.
    EXPECT_NEAR(p1.positionX * 38100, -5612130, 1);
    EXPECT_NEAR(p1.positionY * 38100, -1159290, 1);
}

TW_SAMPLE_TEST(PadsDocument, DecalPadsAndBoardOutline) {
    // Square, oval finger and round pads; DIP8's terminal 2 has its own drilled stack.
    const auto doc =
        Document::open(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_smd_and_dip_on_both_sides.asc");
    // Pads are indexed from 0, so at(0) is terminal 1. Sizes and offsets are in mils relative to
    // the decal's origin, the angle in degrees.
    const auto& oval = doc->decalPads("C0805")->at(0);
    EXPECT_EQ(oval.shape, PadShape::Oval);
    EXPECT_EQ(oval.x, -40);
    EXPECT_EQ(oval.width, 40);
    EXPECT_EQ(oval.length, 60);
    EXPECT_EQ(oval.angle, 90);
    EXPECT_EQ(doc->decalPads("R0603")->at(1).shape, PadShape::Square);
    const auto& dip = *doc->decalPads("DIP8");
    EXPECT_EQ(dip[0].drill, 0);
    EXPECT_EQ(dip[1].drill, 35);
    EXPECT_EQ(dip[1].shape, PadShape::Round);
    // A decal the file does not define gives an empty result, and a board without an outline an
    // empty list; neither is an error.
    EXPECT_FALSE(doc->decalPads("SOIC8"));
    EXPECT_TRUE(doc->boardOutline().empty());

    // V10 BASIC: a closed 1000 x 700 mil outline, rectangular fingers with rounded corners.
    const auto rect = padsSample("kicad_issue23297_real.asc");
    TW_REQUIRE_SAMPLE(rect);
    const auto b = Document::open(rect);
    ASSERT_EQ(b->boardOutline().size(), 1u);
    const auto& run = b->boardOutline()[0];
    // Four corners make five points because the run ends where it began. run[2] is therefore the
    // corner diagonally opposite the start, and its coordinates give the size of the board.
    ASSERT_EQ(run.size(), 5u);
    EXPECT_NEAR(run[2].x, 1000, 1e-9);
    EXPECT_NEAR(run[2].y, 700, 1e-9);
    const auto& finger = b->decalPads(b->component("R1").decal())->at(0);
    EXPECT_EQ(finger.shape, PadShape::Rectangle);
    // In file units the finger is 900000 wide with a corner radius of 105000, or about 23.62 and
    // 2.76 mils. Its centre lies about 17.72 mils left of the decal's origin.
    EXPECT_NEAR(finger.width, 900000 / 38100.0, 1e-9);
    EXPECT_NEAR(finger.corner, 105000 / 38100.0, 1e-9);
    EXPECT_NEAR(finger.x, -675000 / 38100.0, 1e-9);

    // A round board: a circle through two ends of a diameter, about its item's origin.
    const auto round = padsSample("kicad_issue23540_test_import_real.asc");
    TW_REQUIRE_SAMPLE(round);
    const auto c = Document::open(round);
    ASSERT_EQ(c->boardOutline().size(), 1u);
    // The centre is (0.05, -0.05) mil, from 1905 / 38100, and the radius about 354.14 mils. Each
    // point must lie at that distance, however many points the circle was divided into.
    for (const OutlineCorner& p : c->boardOutline()[0])
        EXPECT_NEAR(std::hypot(p.x - 1905 / 38100.0, p.y + 1905 / 38100.0), 13492761 / 38100.0, 1e-6);
}

TW_SAMPLE_TEST(PadsDocument, SchematicFactsAndGates) {
    const auto path = padsSample("kicad_issue23855_logic_real.txt");
    TW_REQUIRE_SAMPLE(path);
    const auto doc = Document::open(path);
    ASSERT_EQ(doc->kind(), DesignKind::Schematic);
    EXPECT_EQ(doc->componentCount(), 42u);
    Component& cn1 = doc->component("CN1");
    EXPECT_EQ(cn1.decal(), "HDSCKT10P");
    EXPECT_EQ(cn1.partType(), "91-HDSKT10DH");
    EXPECT_EQ(cn1.attribute("Value"), "M20-9880522");
    // The attribute is present but empty, so it compares equal to "". The next check needs an
    // empty optional for a name the part does not have.
    EXPECT_EQ(cn1.attribute("SCH-Critical Specs"), "") << "an empty value is a value";
    EXPECT_FALSE(cn1.attribute("Manufacturer #1"));
    const auto attrs = cn1.attributes();
    // attributes() keeps a fixed order that callers can index, here from "Value" to "PCB DECAL".
    ASSERT_EQ(attrs.size(), 5u);
    EXPECT_EQ(attrs[0].first, "Value");
    EXPECT_EQ(attrs[4].first, "PCB DECAL");
    EXPECT_EQ(cn1.sheet(), 1);

    const auto synthetic = padsSample("kicad_parts_schematic_synthetic.txt");
    TW_REQUIRE_SAMPLE(synthetic);
    const auto s = Document::open(synthetic);
    ASSERT_EQ(s->componentCount(), 4u) << "U1.A is a gate of U1";
    EXPECT_EQ(s->component(std::size_t{3}).name(), "U1");
    EXPECT_EQ(s->component("R1").attribute("Value"), "10K");
    EXPECT_FALSE(s->component("R2").attribute("Value"));

    const auto excerpt = padsSample("kicad_v52_parttypes_logic_excerpt.txt");
    TW_REQUIRE_SAMPLE(excerpt);
    // A file with part types but no placed parts opens as a design of zero components instead of
    // failing.
    EXPECT_EQ(Document::open(excerpt)->componentCount(), 0u);
}

// One part spread over two sheets: gate A carries the decal, gate B the value and the
// manufacturer. The component has to gather attributes from both blocks, and an edit has to reach
// the right lines in each.
TEST(PadsDocument, GatesOnSeveralSheetsAreOnePart) {
    test::ScratchDir dir;
    // The text ends at "*END*" without a line end, and its lines end in CR LF; saving must keep
    // both.
    const std::string file =
        "*PADS-LOGIC-V9.0* DESIGN EXPORT FILE FROM PADS LOGIC VVX.0\r\n"
        "*SHT*   1 S1 -1 $$$NONE\r\n*PART*       ITEMS\r\n"
        "U4-A         7400    100 200 0 0 10 10 10 10 0 1 0 0 0 0\r\n\"F\"\r\n\"F\"\r\n"
        "\"PCB DECAL\" SO14\r\n\r\n"
        "*SHT*   2 S2 -1 $$$NONE\r\n*PART*       ITEMS\r\n"
        "U4-B         7400    100 200 0 0 10 10 10 10 0 2 0 0 0 0\r\n\"F\"\r\n\"F\"\r\n"
        "\"Value\" 7400\r\n\"Manufacturer #1\" TI\r\n\r\n"
        "*CONNECTION*\r\n*SIGNAL* N1 0 0\r\nU4.1         U4.3         2 0\r\n0 0\r\n1 1\r\n*END*";
    const auto doc = Document::open(dir.write("gates.txt", file));
    ASSERT_EQ(doc->componentCount(), 1u);
    Component& u4 = doc->component("U4");
    EXPECT_EQ(u4.decal(), "SO14");
    EXPECT_EQ(u4.attribute("Manufacturer #1"), "TI");
    // With gates on sheets 1 and 2 the part reports the sheet of its first gate.
    EXPECT_EQ(u4.sheet(), 1);
    // The three edits touch different places: the name stands in both gate lines and in the
    // connection, the new attribute goes to the end of gate A's block, and "Value" leaves gate B's
    // block.
    u4.setName("U7");
    u4.addAttribute("Part_Type", "74HC00");
    u4.deleteAttribute("Value");
    doc->save();
    const std::string saved = readFileBytes(dir.file("gates.txt"));
    // The number before the last four zeros of a part line is its count of attribute lines. Gate A
    // goes from 1 to 2 with "Part_Type", and gate B from 2 to 1 without "Value". A count left
    // unchanged would no longer match the lines below it.
    EXPECT_NE(saved.find("U7-A         7400    100 200 0 0 10 10 10 10 0 2 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("U7-B         7400    100 200 0 0 10 10 10 10 0 1 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"PCB DECAL\" SO14\r\n\"Part_Type\" 74HC00\r\n\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("U7.1         U7.3         2 0\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"Value\""), std::string::npos);
    EXPECT_EQ(saved.substr(saved.size() - 5), "*END*") << "no final line end added";
    const auto again = Document::open(dir.file("gates.txt"));
    EXPECT_EQ(again->component("U7").attribute("Part_Type"), "74HC00");
}

TW_SAMPLE_TEST(PadsDocument, BoardEditsSavedAndReadBackChangeOnlyTheirLines) {
    const auto path = padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(path);
    test::ScratchDir dir;
    // The edits go to a copy, because save() writes back to the file that was opened. The
    // untouched sample serves as the "before" side further down.
    const auto copy = dir.write("board.asc", readFileBytes(path));
    {
        const auto doc = Document::open(copy);
        Component& r1 = doc->component("R1");
        // A designator already in use is refused. The part must still be usable after the throw,
        // as the rename to a free name follows on the same object.
        EXPECT_THROW(r1.setName("R2"), HostError);
        r1.setName("R900");
        // Deleting removes the part's own 4.7K and uncovers the part type's 1.3K. Adding the value
        // again puts 22K in front of it, without changing the part type that other parts may
        // share.
        r1.deleteAttribute("Value");
        EXPECT_EQ(r1.attribute("Value"), "1.3K") << "the part type's value shows through";
        r1.addAttribute("Value", "22K");
        r1.addAttribute("Manufacturer #1", "Yageo");
        doc->component("J1").addAttribute("Value", "HDR34"); // J1 has no block of its own
        Label& ref = doc->component("R2").labels()[1];
        // The height is given in mils and stored in file units: 40 x 38100 = 1524000, where the
        // file had 1905000, or 50 mils.
        ref.setHeight(40);
        ref.setHorzJustification(ppcbJustifyHCenter);
        EXPECT_TRUE(doc->modified());
        doc->save();
        EXPECT_FALSE(doc->modified());
    }
    // The first document is gone by now, so these values can come from nowhere but the saved file.
    const auto doc = Document::open(copy);
    EXPECT_FALSE(doc->find("R1"));
    Component& r900 = doc->component("R900");
    EXPECT_EQ(r900.attribute("Value"), "22K");
    EXPECT_EQ(r900.attribute("Manufacturer #1"), "Yageo");
    EXPECT_EQ(doc->component("J1").attribute("Value"), "HDR34");
    EXPECT_NEAR(doc->component("R2").labels()[1].height(), 40, 1e-9);
    EXPECT_EQ(doc->component("R2").labels()[1].horzJustification(), Justify::HCenter);

    const auto before = linesOf(readFileBytes(path));
    const auto after = linesOf(readFileBytes(copy));
    // The lines that vanished: the part line, its attribute heading, the old value and the one
    // label line. Anything else here would mean that saving rewrote a line nobody edited.
    EXPECT_EQ(minus(before, after),
              (std::multiset<std::string>{
                  "R1              RES0805 21336000 108966000 270.000 G M 0 -1 0 -1 2",
                  "PART R1",
                  "Value 4.7K",
                  "VALUE     -887557     1940718   0.000  1     1905000      381000 N   LEFT   DOWN",
              }));
    // The lines that are new. A single pair of braces shows up for J1's new block although the
    // file has many, because repeats are counted. The longer name takes blanks from the padding,
    // so the decal keeps its column.
    EXPECT_EQ(minus(after, before),
              (std::multiset<std::string>{
                  "R900            RES0805 21336000 108966000 270.000 G M 0 -1 0 -1 2",
                  "PART R900",
                  "Value 22K",
                  "\"Manufacturer #1\" Yageo",
                  "PART J1",
                  "{",
                  "Value HDR34",
                  "}",
                  "VALUE     -887557     1940718   0.000  1     1524000      381000 N CENTER   DOWN",
              }));
}

TEST(PadsDocument, AttributeValueGluedToItsQuotedNameKeepsEveryByte) {
    test::ScratchDir dir;
    const auto copy = dir.write("board.asc", readFileBytes(std::filesystem::path(TALLOWIN_TEST_DATA) /
                                                           "pads_layout_attribute_glued_to_quoted_name.asc"));
    {
        // Each value must come out without its quoted name, even with no blank between the two.
        // The rename gives save() a change to write, and the Description then shows that text
        // outside ASCII survives writing and reading.
        const auto doc = Document::open(copy);
        Component& r1 = doc->component("R1");
        EXPECT_EQ(r1.attribute("Value"), "10U");
        EXPECT_EQ(r1.attribute("Description"), "电阻 0603");
        EXPECT_EQ(r1.attribute("Manufacturer #1"), "Yageo");
        r1.setName("R9");
        doc->save();
    }
    const auto doc = Document::open(copy);
    EXPECT_EQ(doc->component("R9").attribute("Description"), "电阻 0603");
}

TW_SAMPLE_TEST(PadsDocument, RenameCarriesIntoTheRoutesPinPairs) {
    const auto path = padsSample("kicad_issue23540_test_import_real.asc");
    TW_REQUIRE_SAMPLE(path);
    test::ScratchDir dir;
    const auto copy = dir.write("board.asc", readFileBytes(path));
    const auto doc = Document::open(copy);
    doc->component("C1").setName("C10");
    doc->save();
    const std::string saved = readFileBytes(copy);
    // The leading line feed ties the match to the start of a line, and the one at the end includes
    // the padding behind the second name. Both pin pairs of C1 must follow the rename, or the
    // routes would refer to a part that no longer exists.
    EXPECT_NE(saved.find("\nC10.1                           C2.1                            \n"),
              std::string::npos);
    EXPECT_NE(saved.find("\nC10.2                           C2.2                            \n"),
              std::string::npos);
    EXPECT_NE(saved.find("\nC10             CMS710-0603/100NF -5612130"), std::string::npos);
}

TW_SAMPLE_TEST(PadsDocument, LabelPositionIsOnTheBoardAndRoundTrips) {
    const auto path = padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(path);
    test::ScratchDir dir;
    const auto doc = Document::open(dir.write("b.asc", readFileBytes(path)));
    // J1 sits on the top at 180 degrees and R1 on the bottom at 270, so a label offset kept
    // relative to its part has to be turned, and for R1 mirrored, on the way in and out.
    for (const char* ref : {"J1", "R1", "J3"}) {
        Component& c = doc->component(ref);
        Label& l = c.labels()[1];
        l.setPositionX(c.centerX());
        l.setPositionY(c.centerY());
        // The angle is set last and the position read afterwards, so turning the label must not
        // move it. The tolerance of 1e-4 mil is about four file units, which leaves room for
        // rounding to whole units.
        l.setOrientation(90);
        EXPECT_NEAR(l.positionX(), c.centerX(), 1e-4) << ref;
        EXPECT_NEAR(l.positionY(), c.centerY(), 1e-4) << ref;
        EXPECT_NEAR(l.orientation(), 90, 1e-9) << ref;
    }
}

TEST(PadsDocument, UnreadableFilesSayFileLineAndText) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t line;
        const char* phrase;
    };
    const Case cases[] = {
        {"not a design", "hello\n", 1, "not a PADS ASCII design"},
        {"empty", "", 1, "not a PADS ASCII design"},
        {"bad part line", "!PADS-POWERPCB-V9.5-MILS!\n*PART*\nR1 RES 10 20 0.000 X N 0 -1 0 -1 0\n", 3,
         "a part line"},
        {"labels cut short", "!PADS-POWERPCB-V5.0-BASIC!\n*PART*\nR1 RES 10 20 0.000 G N 0 -1 0 -1 1\n", 3,
         "the file ends inside"},
        {"bad terminal", "!PADS-POWERPCB-V9.5-MILS!\n*PARTDECAL*\nD M 0 0 0 1 0 0 0\nX0 0 0 0\n", 4,
         "a terminal"},
        {"bad schematic part", "*PADS-LOGIC-V9.0*\n*PART*\nR1 RES x 2 0 0 1 1 1 1 0 0 0 0 0 0\n", 3,
         "a part line"},
    };
    test::ScratchDir dir;
    for (const auto& c : cases) {
        // All cases reuse one file name, and the error must give it without its directory.
        const auto p = dir.write("broken.asc", c.bytes);
        try {
            Document::open(p);
            // Reached only if open() returns. An exception of another type is not caught below and
            // fails the test as well.
            ADD_FAILURE() << c.name << ": read";
        } catch (const ParseError& e) {
            EXPECT_EQ(e.file(), "broken.asc") << c.name;
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TW_SAMPLE_TEST(PadsDocument, EveryPrefixOfASampleReadsOrFailsCleanly) {
    const auto path = padsSample("kicad_issue23391_synthetic.asc");
    TW_REQUIRE_SAMPLE(path);
    const std::string bytes = readFileBytes(path);
    test::ScratchDir dir;
    // Cuts the file every 7 bytes from the empty text on, so the end falls within lines and
    // numbers as well as between them. Both a document and a ParseError are fine; any other
    // exception escapes and fails the test.
    for (std::size_t n = 0; n <= bytes.size(); n += 7) {
        try {
            Document::open(dir.write("cut.asc", bytes.substr(0, n)));
        } catch (const ParseError&) {
        }
    }
}

TW_SAMPLE_TEST(PadsHosts, OpenKeepsTheDesignWhenTheFileIsWrongAndRefusesTheOtherKind) {
    const auto board = padsSample("kicad_issue23391_synthetic.asc");
    const auto schematic = padsSample("kicad_parts_schematic_synthetic.txt");
    TW_REQUIRE_SAMPLE(board);
    TW_REQUIRE_SAMPLE(schematic);
    PadsHosts hosts;
    EXPECT_FALSE(hosts.layout.running());
    bool started = false;
    // The callback has to be in place before start(), which calls it.
    hosts.layout.onStart = [&] { started = true; };
    hosts.layout.start();
    EXPECT_TRUE(started);
    hosts.layout.open(board);
    test::ScratchDir dir;
    // The broken file must be rejected before it replaces anything: the board opened above stays
    // active with its 6 components.
    EXPECT_THROW(hosts.layout.open(dir.write("x.asc", "!PADS-POWERPCB-V9.5-MILS!\n*PART*\nbroken\n")),
                 ParseError);
    ASSERT_NE(hosts.layout.activeDocument(), nullptr);
    EXPECT_EQ(hosts.layout.activeDocument()->componentCount(), 6u);
    // The layout host refuses a schematic by its kind, not because it cannot be read: the logic
    // host opens the same file and finds its 4 parts.
    EXPECT_THROW(hosts.layout.open(schematic), Error);
    EXPECT_EQ(hosts.logic.open(schematic).componentCount(), 4u);
}

} // namespace
} // namespace tw::pads
