// The style table alone: a whole save shows each cell's look, but not whether the fonts, fills,
// borders and number formats behind the looks are kept once each, as Excel's limits on them need.
#include "hosts/sheet/xlsx/write_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::sheet::xlsx_write {
namespace {

std::size_t occurrences(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

TEST(XlsxStyles, EachFontFillBorderAndNumberFormatIsKeptOnce) {
    CellFormat bold;
    bold.bold = true;
    CellFormat boldRed = bold;
    boldRed.fill = rgb(255, 100, 100);
    CellFormat red;
    red.fill = rgb(255, 100, 100);
    CellFormat boxed = bold;
    boxed.fill = rgb(0, 0, 255);
    boxed.top = boxed.bottom = boxed.left = boxed.right = Line::Thin;
    CellFormat twoPlaces;
    twoPlaces.numberFormat = "0.00";
    CellFormat twoPlacesBold = bold;
    twoPlacesBold.numberFormat = "0.00";
    CellFormat text;
    text.numberFormat = "@";
    CellFormat thousands;
    thousands.numberFormat = "#,##0";
    CellFormat wrapTop;
    wrapTop.wrap = true;
    wrapTop.vertical = VAlign::Top;

    Styles styles;
    const std::vector<CellFormat> formats{bold,          boldRed, red,       boxed,  twoPlaces,
                                          twoPlacesBold, text,    thousands, wrapTop};
    for (std::size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(styles.id(formats[i]), i + 1);
    EXPECT_EQ(styles.id(CellFormat{}), 0u);
    EXPECT_EQ(styles.id(boldRed), 2u) << "a format asked for again keeps its index";

    const std::string xml = styles.xml();
    // "@" is built in; the others are numbered from 164 in the order first used.
    EXPECT_NE(xml.find(R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="0.00"/>)"
                       R"(<numFmt numFmtId="165" formatCode="#,##0"/></numFmts>)"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find(R"(<fonts count="2">)"), std::string::npos) << xml;
    EXPECT_EQ(occurrences(xml, "<font>"), 2u) << xml;
    // The two the format requires, then red and blue once each.
    EXPECT_NE(xml.find(R"(<fills count="4">)"), std::string::npos) << xml;
    EXPECT_EQ(occurrences(xml, "<fill>"), 4u) << xml;
    EXPECT_NE(xml.find(R"(<borders count="2">)"), std::string::npos) << xml;
    EXPECT_EQ(occurrences(xml, "<border>"), 2u) << xml;
    EXPECT_NE(xml.find(R"(<cellXfs count="10">)"), std::string::npos) << xml;
    EXPECT_EQ(occurrences(xml, "<xf numFmtId="), 11u) << "the ten and the one cell style: " << xml;
    for (const char* xf : {
             R"(<xf numFmtId="0" fontId="0" fillId="2" borderId="0" xfId="0" applyFill="1"/>)",
             R"(<xf numFmtId="0" fontId="1" fillId="3" borderId="1" xfId="0" applyFont="1" applyFill="1" )"
             R"(applyBorder="1"/>)",
             R"(<xf numFmtId="164" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" )"
             R"(applyFont="1"/>)",
             R"(<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)",
             R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1">)"
             R"(<alignment vertical="top" wrapText="1"/></xf>)",
         })
        EXPECT_NE(xml.find(xf), std::string::npos) << xf << "\n" << xml;
}

} // namespace
} // namespace tw::sheet::xlsx_write
