// Assembly houses' profiles as data: the built-in ones read as any profile file does, a file the
// user keeps is read with clear errors, and the column names of --columns.

#include "export/assembly_profiles.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw::assembly {
namespace {

std::vector<std::string> titles(const std::vector<Column>& columns) {
    std::vector<std::string> out;
    for (const Column& c : columns)
        out.push_back(c.title);
    return out;
}

TEST(Profiles, TheBuiltInOnesHoldWhatEachHouseReads) {
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"generic", "jlcpcb", "macrofab", "kicad"}));
    const Profile generic = builtInProfile("generic");
    EXPECT_EQ(titles(generic.bom.columns),
              (std::vector<std::string>{"Comment", "Designator", "Footprint", "Quantity"}));
    EXPECT_EQ(titles(generic.placement.columns),
              (std::vector<std::string>{"Designator", "Mid X", "Mid Y", "Layer", "Rotation"}));
    EXPECT_EQ(generic.placement.suffix, "-placement.csv");
    EXPECT_EQ(generic.unitSuffix, "mm");
    EXPECT_EQ(generic.bom.notFitted, NotFitted::Keep);

    const Profile jlc = builtInProfile("jlcpcb");
    EXPECT_EQ(titles(jlc.bom.columns),
              (std::vector<std::string>{"Comment", "Designator", "Footprint", "LCSC Part #"}));
    EXPECT_EQ(jlc.bom.columns[3].attributes,
              (std::vector<std::string>{"LCSC Part #", "LCSC Part", "LCSC", "JLCPCB Part #"}));
    EXPECT_EQ(jlc.designatorsPerLine, 200u);
    EXPECT_TRUE(jlc.upperCaseDesignators);
    EXPECT_EQ(jlc.bottomRotation, BottomRotation::SeenFromAbove);
    EXPECT_EQ(jlc.bom.notFitted, NotFitted::LeaveOut);

    const Profile macrofab = builtInProfile("macrofab");
    EXPECT_EQ(macrofab.placement.separator, '\t');
    EXPECT_FALSE(macrofab.placement.byteOrderMark);
    EXPECT_EQ(macrofab.unit, Unit::Mil);
    EXPECT_EQ(macrofab.unitSuffix, "");
    EXPECT_EQ(macrofab.top + macrofab.bottom, "12");
    EXPECT_EQ(macrofab.smd + macrofab.through + macrofab.virtualPart, "120");
    EXPECT_EQ(macrofab.placement.notFitted, NotFitted::Keep);

    const Profile kicad = builtInProfile("kicad");
    EXPECT_EQ(titles(kicad.placement.columns),
              (std::vector<std::string>{"Ref", "Val", "Package", "PosX", "PosY", "Rot", "Side"}));
    EXPECT_EQ(kicad.bottomRotation, BottomRotation::SeenFromAboveFlippedVertically);
    EXPECT_EQ(kicad.top + "/" + kicad.bottom, "top/bottom");

    EXPECT_EQ(test::errorOf([] { builtInProfile("pcbway"); }),
              "--profile \"pcbway\" is none of the built-in profiles: generic, jlcpcb, macrofab, kicad");
}

TEST(Profiles, AFileTheUserKeepsSaysAllTheBuiltInOnesSay) {
    test::ScratchDir dir;
    // A built-in profile's text is a profile file.
    const Profile copy = readProfileFile(dir.write("jlc.profile", std::string(builtInProfileText("jlcpcb"))));
    EXPECT_EQ(copy.name, "jlc");
    EXPECT_EQ(titles(copy.placement.columns), titles(builtInProfile("jlcpcb").placement.columns));

    const Profile own = readProfileFile(dir.write("house.ini", "name = Our House\r\n"
                                                               "# placement in inches, X negated below\r\n"
                                                               "[bom]\r\n"
                                                               "suffix = _BOM.csv\r\n"
                                                               "separator = semicolon\r\n"
                                                               "column = Ref: designators\r\n"
                                                               "column = MPN: attribute MPN | Part Number\r\n"
                                                               "[placement]\r\n"
                                                               "suffix = _XY.txt\r\n"
                                                               "column = Ref: designator\r\n"
                                                               "column = X: x\r\n"
                                                               "column = Side: side\r\n"
                                                               "unit = inch\r\n"
                                                               "decimals = 4\r\n"
                                                               "bottom-x = negated\r\n"
                                                               "top = T\r\n"
                                                               "bottom = B\r\n"));
    EXPECT_EQ(own.name, "Our House");
    EXPECT_EQ(own.bom.separator, ';');
    EXPECT_EQ(own.bom.columns[1].attributes, (std::vector<std::string>{"MPN", "Part Number"}));
    EXPECT_EQ(own.unit, Unit::Inch);
    EXPECT_TRUE(own.negateBottomX);
    EXPECT_EQ(own.bottom, "B");
    EXPECT_EQ(inProfileUnit(1000, 0.0254, own), 1.0) << "1000 mil";

    const std::string head = "[bom]\nsuffix = -b.csv\ncolumn = D: designators\n[placement]\nsuffix = -p.csv\n"
                             "column = D: designator\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {head + "unit = furlong\n", "p.ini, line 7: takes one of mm, mil, inch: unit = furlong"},
        {head + "colum = X: x\n", "p.ini, line 7: unknown key \"colum\" in [placement]"},
        {head + "column = X: xx\n",
         "p.ini, line 7: unknown source \"xx\"; the sources are comment, part-type"},
        {head + "column = Q: quantity\n", "p.ini, line 7: \"quantity\" is no column of the placement file"},
        {head + "column = d: designator\n", "p.ini, line 7: the column \"d\" is given twice"},
        {head + "decimals = 9\n", "p.ini, line 7: takes a whole number from 0 to 6"},
        {head + "decimals = 2\ndecimals = 3\n", "p.ini, line 8: \"decimals\" is given twice in [placement]"},
        {head + "[pcb]\n", "p.ini, line 7: the sections are [bom] and [placement]"},
        {head + "just words\n", "p.ini, line 7: a line is \"key = value\""},
        {"[bom]\nsuffix = -b.csv\ncolumn = C: comment\n[placement]\nsuffix = -p.csv\ncolumn = D: "
         "designator\n",
         "p.ini: the [bom] section needs a column of the designators"},
        {head + "populate = yes\n", "p.ini, line 7: takes two tokens, fitted and not fitted"},
        {head + "column = M: attribute\n", "p.ini, line 7: an attribute column names its attributes"},
    };
    for (const Case& c : cases) {
        const std::string message = test::errorOf([&] { readProfileFile(dir.write("p.ini", c.text)); });
        EXPECT_TRUE(message.starts_with(c.message)) << message;
    }
    EXPECT_NE(test::errorOf([&] { readProfileFile(dir.file("none.ini")); }).find("none.ini"),
              std::string::npos);
}

TEST(ParseColumns, KnownNamesAttributesAndTheOtherFilesColumns) {
    const auto bom = parseColumns(" Qty , RefDes,Part Type,LCSC");
    ASSERT_EQ(bom.size(), 4u);
    EXPECT_EQ(bom[0].source, Source::Quantity);
    EXPECT_EQ(bom[1].source, Source::Designators);
    EXPECT_EQ(bom[2].source, Source::PartType);
    EXPECT_EQ(bom[3].source, Source::Attribute);
    EXPECT_EQ(bom[3].attributes, (std::vector<std::string>{"LCSC", "LCSC #1"}));
    const auto placement =
        parseColumns("Ref,Mid X,PosY,Side,Rot,Type,Populate,Manufacturer", FileKind::Placement);
    EXPECT_EQ(placement[0].source, Source::Designator);
    EXPECT_EQ(placement[1].source, Source::X);
    EXPECT_EQ(placement[5].source, Source::MountType);
    EXPECT_EQ(placement[7].attributes, (std::vector<std::string>{"Manufacturer", "Manufacturer #1"}));

    EXPECT_NE(test::errorOf([] { parseColumns("Designator,,Qty"); }).find("a column has no name"),
              std::string::npos);
    EXPECT_NE(test::errorOf([] { parseColumns("Qty,qty"); }).find("\"qty\" is given twice"),
              std::string::npos);
    EXPECT_NE(test::errorOf([] { parseColumns(""); }).find("a column has no name"), std::string::npos);
    EXPECT_EQ(test::errorOf([] { parseColumns("Designator,Mid X"); }),
              "--columns \"Designator,Mid X\": \"Mid X\" is a column of the placement file");
    EXPECT_EQ(test::errorOf([] { parseColumns("Ref,Qty", FileKind::Placement); }),
              "--placement-columns \"Ref,Qty\": \"Qty\" is a column of the BOM file");
}

} // namespace
} // namespace tw::assembly
