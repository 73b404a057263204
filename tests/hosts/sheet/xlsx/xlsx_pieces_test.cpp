// The long parts (worksheets, shared strings, cell formats) read in pieces: cut anywhere, they read
// as they read whole; a fault is named however large the part; the searches for the cuts look at
// each byte a bounded number of times.
#include "common/errors.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "hosts/sheet/xlsx/read_package.h"
#include "hosts/sheet/xlsx/read_pieces.h"
#include "hosts/sheet/xlsx/xlsx_books.h"
#include "hosts/sheet/xlsx/xlsx_reader.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw::sheet {
namespace {

using test::kMain;
using test::LongPart;
using test::oneSheetBook;
using test::sheetWith;
using test::writeZip;
using xlsx_read::PieceSizes;
using xlsx_read::SheetParts;

const std::string kPrefixed = R"(xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";

// Odd places for a cut: a start tag of the list with a quoted '>' in it, comments, instructions
// and CDATA (holding what '@' is replaced with), an element whose name begins with the item's,
// text and spaces between items, an end tag with spaces before its '>', prefixes, entities.
const std::string kOddSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- @ --><?pi @?><x:worksheet " + kPrefixed +
    R"(><x:sheetPr codeName="a&gt;b"/><x:cols><x:col min="1" max="2" width="12" style="1"/></x:cols>)"
    R"(<x:sheetData note="a > b" other='say "x"'>)"
    R"(<x:row r="1" spans="1:3"><x:c r="A1" t="inlineStr"><x:is><x:t><![CDATA[@]]> tail</x:t></x:is></x:c>)"
    R"(<!-- @ --><x:c r="B1" s="1"><x:v>1.5</x:v></x:c></x:row>)"
    "\n  <x:row><x:c t=\"inlineStr\"><x:is><x:r><x:t xml:space=\"preserve\"> rich </x:t></x:r>"
    R"(<x:r><x:t>run</x:t></x:r></x:is></x:c><x:c t="b"><x:v>1</x:v></x:c></x:row><x:rowing/>)"
    R"(<x:row r="4" customFormat="1" s="1"/> text between rows <?pi @?>)"
    R"(<x:row r="6"><x:c r="C6" t="str"><x:f>A1&amp;"x"</x:f><x:v>a&lt;b</x:v></x:c><x:c t="s"><x:v>2</x:v></x:c></x:row>)"
    R"(</x:sheetData   ><x:mergeCells count="1"><x:mergeCell ref="A8:B9"/></x:mergeCells><x:autoFilter ref="A1:C6"/>)"
    "<x:pageSetup paperSize=\"9\"/><x:headerFooter><x:oddHeader>&amp;L<![CDATA[head]]>er</x:oddHeader>"
    "</x:headerFooter></x:worksheet>";

const std::string kOddStrings =
    "<?xml version=\"1.0\"?><!-- @ --><sst " + kMain +
    R"( count="7"><!-- @ --><si><t><![CDATA[abc]]>def</t></si><si><t>ab<!-- @ -->cd</t></si>)"
    R"(<si><r><rPr><b/></rPr><t>bold</t></r><r><t xml:space="preserve"> <![CDATA[@]]> </t></r></si><si/>)"
    R"(<si><t>_x0041_</t></si><si ><t>&lt;&amp;&#x41;</t></si><si><t>last</t><phoneticPr fontId="0"/></si></sst >)";

const std::string kOddStyles =
    "<!-- @ --><styleSheet " + kMain +
    R"(><numFmts count="1"><numFmt numFmtId="164" formatCode="0.0&quot;x&quot;"/></numFmts>)"
    R"(<fonts><font><sz val="10"/></font><font><b/></font></fonts><fills><fill/><fill/>)"
    R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/></patternFill></fill></fills>)"
    R"(<borders><border/><border><left style="thin"/></border></borders><cellStyleXfs><xf/></cellStyleXfs>)"
    R"(<cellXfs count="4"><xf/><!-- @ --><xf numFmtId="164" fontId="1" fillId="2" borderId="1">)"
    R"(<alignment wrapText="1"/></xf><xf numFmtId="49"/> <xf fontId="1"/></cellXfs>)"
    R"(<cellStyles><cellStyle name="Normal" xfId="0"/></cellStyles><dxfs count="0"/></styleSheet>)";

// An odd part with its '@' filled in.
std::string filled(std::string part, const std::string& with) {
    for (std::size_t at = 0; (at = part.find('@', at)) != std::string::npos; at += with.size())
        part.replace(at, 1, with);
    return part;
}

// Rows enough for many pieces, numbered and not, each referring to a string and a format.
std::string manyRows(std::size_t rows) {
    std::string data;
    for (std::size_t r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        data += r % 3 == 0 ? "<row>" : "<row r=\"" + n + "\">";
        data += "<c t=\"s\" s=\"" + std::to_string(r % 4) + "\"><v>" + std::to_string(r % 7) + "</v></c>";
        data += "<c r=\"C" + n + "\"><v>" + n + "</v></c></row>";
    }
    return data;
}

struct Read {
    std::unique_ptr<Workbook> book;
    std::string error;
};

Read readAs(const std::filesystem::path& file, SheetParts parts, PieceSizes sizes = {}) {
    Read r;
    try {
        r.book = xlsx_read::openXlsx(file, parts, sizes);
    } catch (const Error& e) {
        r.error = e.what();
    }
    return r;
}

// A part cut at every byte (blocks of 1), at every item (chunks of 0 and 1) and at sizes in
// between reads as it reads whole: the same cells, formats and merges, or the same message.
TEST(XlsxPieces, EveryCutReadsAsWhole) {
    const std::string plainStyles =
        "<styleSheet " + kMain +
        R"(><fonts><font/><font><b/></font></fonts><fills><fill/></fills>)"
        R"(<borders><border/></borders><cellXfs><xf/><xf fontId="1"/><xf/><xf/></cellXfs></styleSheet>)";
    struct Case {
        const char* what;
        test::Parts parts;
        bool followed = false; // every cut is one the pieces follow
    };
    const std::vector<Case> cases{
        {"odd places in all three parts",
         oneSheetBook(filled(kOddSheet, R"(<x:c r="Z9">)"), filled(kOddStrings, "<b>"),
                      filled(kOddStyles, "<font/>")),
         true},
        {"many rows",
         oneSheetBook(sheetWith(manyRows(300)), filled(kOddStrings, "<b>"), filled(kOddStyles, "")), true},
        // A cut at a tag a search finds there leaves a piece that does not parse: read whole.
        {"the lists' tags in comments, instructions and CDATA",
         oneSheetBook(filled(kOddSheet, R"(<x:row r="99"></x:sheetData>)"), filled(kOddStrings, "<si></sst>"),
                      filled(kOddStyles, R"(<cellXfs><xf fontId="9"/></cellXfs>)"))},
        {"a DOCTYPE, cut into blocks of a byte",
         oneSheetBook(sheetWith(manyRows(20)), "<!DOCTYPE sst>" + filled(kOddStrings.substr(21), "<b>"),
                      plainStyles)},
        {"the tables after the formats",
         oneSheetBook(
             sheetWith(manyRows(20)), filled(kOddStrings, "<b>"),
             "<styleSheet " + kMain +
                 R"(><cellXfs><xf/><xf fontId="1" borderId="1"/><xf/><xf/></cellXfs><fonts><font/><font><b/></font></fonts>)"
                 R"(<borders><border/><border><top style="thin"/></border></borders><fills><fill/></fills></styleSheet>)")},
        {"a format that refers to a font there is not",
         oneSheetBook(sheetWith(manyRows(20)), filled(kOddStrings, "<b>"),
                      "<styleSheet " + kMain +
                          R"(><fonts><font/></fonts><fills><fill/></fills><borders><border/></borders>)"
                          R"(<cellXfs><xf/><xf/><xf fontId="3"/><xf/></cellXfs></styleSheet>)"),
         true},
        {"a bad cell, then sound XML",
         oneSheetBook(sheetWith(manyRows(20) + R"(<row><c r="XFE30"/></row>)" + manyRows(20)),
                      filled(kOddStrings, "<b>"), plainStyles),
         true},
        {"a bad cell, then bad XML",
         oneSheetBook(sheetWith(manyRows(20) + R"(<row><c r="XFE30"/></row>)" + manyRows(20) + "</c>"),
                      filled(kOddStrings, "<b>"), plainStyles)},
        {"a shared string that is not there",
         oneSheetBook(sheetWith(manyRows(20) + R"(<row><c t="s"><v>70</v></c></row>)"),
                      filled(kOddStrings, "<b>"), plainStyles),
         true},
    };
    const std::vector<std::size_t> blocks{1, 2, 3, 5, 8, 13, 64, 4096};
    const std::vector<std::size_t> chunks{0, 1, 2, 7, 100, 5000, PieceSizes{}.chunk};
    test::ScratchDir dir;
    dir.leavesDamagedWorkbooks();
    const auto file = dir.file("cut.xlsx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeZip(file, c.parts);
        const Read whole = readAs(file, SheetParts::Whole);
        for (const std::size_t block : blocks) {
            for (const std::size_t chunk : chunks) {
                SCOPED_TRACE("blocks of " + std::to_string(block) + ", chunks of " + std::to_string(chunk));
                const Read pieces = readAs(file, c.followed ? SheetParts::OnlyInPieces : SheetParts::InPieces,
                                           {block, chunk});
                EXPECT_EQ(pieces.error, whole.error);
                if (pieces.book && whole.book)
                    test::expectSameBooks(*pieces.book, *whole.book);
            }
        }
    }

    // What the odd parts hold, so that the reads above agree on something.
    writeZip(file, cases[0].parts);
    const Read odd = readAs(file, SheetParts::InPieces, {1, 0});
    ASSERT_TRUE(odd.book) << odd.error;
    const Worksheet& ws = odd.book->sheet(1);
    EXPECT_EQ(ws.value(1, 1), Value("<x:c r=\"Z9\"> tail"));
    EXPECT_EQ(ws.value(1, 2), Value(1.5));
    EXPECT_EQ(ws.value(2, 1), Value(" rich run"));
    EXPECT_EQ(ws.value(6, 3), Value("a<b"));
    EXPECT_EQ(ws.value(6, 4), Value("bold <b> ")) << "the rich runs of the third shared string";
    EXPECT_EQ(ws.format(1, 2).numberFormat, "0.0\"x\"");
    EXPECT_TRUE(ws.format(1, 2).wrap);
    EXPECT_TRUE(ws.format(4, 9).bold) << "the row's format";
    EXPECT_EQ(ws.merges().size(), 1u);
    ASSERT_TRUE(ws.pageSetup());
    EXPECT_EQ(ws.pageSetup()->header, "&Lheader");
}

// A part too large to be read whole, with a fault the pieces find: the message names the fault,
// where the part's XML is sound and where it is not (no whole read can say where it is not).
TEST(XlsxPieces, AFaultInAPartTooLargeToReadWholeIsNamed) {
    const std::string row =
        "<row><c t=\"inlineStr\"><is><t>" + std::string(1000, 'x') + "</t></is></c></row>";
    const std::size_t times = (xlsx_read::kMaxPart + (std::size_t{4} << 20)) / row.size();
    test::ScratchDir dir;
    dir.leavesDamagedWorkbooks();
    const auto file = dir.file("large.xlsx");
    for (const std::string tail : {"</sheetData></worksheet>", "</c></sheetData></worksheet>"}) {
        SCOPED_TRACE(tail);
        const LongPart sheet{"xl/worksheets/sheet1.xml",
                             "<worksheet " + kMain + R"(><sheetData><row r="1"><c r="XFE1"/></row>)", row,
                             times, tail};
        ASSERT_GT(sheet.size(), xlsx_read::kMaxPart);
        writeZip(file, oneSheetBook(""), {sheet});
        const std::string msg = test::errorOf([&] { openXlsx(file); });
        EXPECT_NE(msg.find("xl/worksheets/sheet1.xml: cell reference \"XFE1\" is not a cell of the sheet"),
                  std::string::npos)
            << msg;
    }
    std::filesystem::remove(file);
}

// Many MiB that give the searches for the list's end and for the cuts nothing to stop at: no '<',
// a name that never ends, spaces inside the list's end tag. Each of the two looks at each byte
// about once, however many blocks the part comes in, so the part is read in time linear in its size.
TEST(XlsxPieces, SearchesLookAtEachByteOnceOrTwice) {
    const std::size_t n = std::size_t{48} << 20;
    const std::string open = "<worksheet " + kMain + "><sheetData>";
    const std::string close = "</sheetData></worksheet>";
    const std::vector<LongPart> parts{
        {"no-angle.xml", open + R"(<row><c t="inlineStr"><is><t>)", "x", n, "</t></is></c></row>" + close},
        {"long-name.xml", open + "<row/><a", "a", n, "/><row/>" + close},
        {"spaced-end.xml", open + "<row/></sheetData", " ", n, "></worksheet>"},
    };
    test::ScratchDir dir;
    const auto file = dir.file("searched.xlsx");
    writeZip(file, oneSheetBook(sheetWith("")), parts);
    for (const LongPart& part : parts) {
        SCOPED_TRACE(part.name);
        xlsx_read::Package package(file);
        auto stream = package.stream(part.name, xlsx_read::kMaxPiecesPart);
        ASSERT_TRUE(stream);
        xlsx_read::PartPieces pieces(part.name, std::move(*stream), xlsx_read::kWorksheetRows);
        xlsx_read::XmlPart xml;
        std::size_t rows = 0;
        pieces.head(xml);
        while (pieces.nextItems(xml))
            for (pugi::xml_node r = pieces.list(xml).first_child(); r; r = r.next_sibling())
                rows += std::string_view(r.name()) == "row";
        pieces.skeleton(xml);
        EXPECT_GE(rows, 1u);
        EXPECT_LE(pieces.scanned(), 3 * part.size());
    }
}

} // namespace
} // namespace tw::sheet
