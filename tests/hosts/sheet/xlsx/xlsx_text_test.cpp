// Texts that come in several XML pieces (CDATA sections, comments and instructions between them,
// spaces beside them, rich text runs): every piece is read, as openpyxl and LibreOffice read them.
#include "common/a1.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx/xlsx_books.h"
#include "hosts/sheet/xlsx/xlsx_reader.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tw::sheet {
namespace {

using test::kMain;

const std::string kPython = "/usr/bin/python3";

// Each cell as openpyxl reads it: "A1 text" a line, line ends in the text as "\n"; nothing
// where openpyxl is missing.
std::optional<std::map<std::string, std::string>> openpyxlCells(const std::filesystem::path& file) {
    const std::string script = "import sys\n"
                               "try:\n    import openpyxl\nexcept ImportError:\n    sys.exit(3)\n"
                               "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows():\n"
                               "    for c in row:\n"
                               "        if c.value is not None:\n"
                               "            print(c.coordinate, str(c.value).replace('\\n', '\\\\n'))\n";
    if (!std::filesystem::exists(kPython))
        return std::nullopt;
    const auto r = test::runProcess(kPython, {"-c", script, file.string()});
    if (r.exitCode == 3)
        return std::nullopt;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::map<std::string, std::string> cells;
    std::istringstream in(r.stdOut);
    for (std::string line; std::getline(in, line);)
        cells[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    return cells;
}

std::string asLine(const Value& v) {
    std::string s = v.kind() == Value::Kind::Bool ? (v.boolean() ? "True" : "False") : v.toText();
    for (std::size_t at = 0; (at = s.find('\n', at)) != std::string::npos; at += 2)
        s.replace(at, 1, "\\n");
    return s;
}

TEST(XlsxText, TextInSeveralPiecesIsReadWhole) {
    struct Case {
        const char* item; // a string item's content
        const char* text;
    };
    const std::vector<Case> cases{
        {"<t><![CDATA[abc]]>def</t>", "abcdef"},
        {"<t>ab<!-- x -->cd</t>", "abcd"},
        {"<t> <![CDATA[x]]> </t>", " x "},
        {"<t>a<?pi x?>b</t>", "ab"},
        {"<t>a\r\n<![CDATA[b\r\nc]]></t>", "a\nb\nc"},
        {"<r><t>a<![CDATA[b]]></t></r><r><rPr><b/></rPr><t>c<!-- x -->d</t></r>", "abcd"},
        {"<t>p</t><r><t>q</t></r>", "pq"},
    };
    std::string strings, rows;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        strings += std::string("<si>") + cases[i].item + "</si>";
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(i) +
                "</v></c><c r=\"B" + n + "\" t=\"inlineStr\"><is>" + cases[i].item + "</is></c></row>";
    }
    rows += R"(<row r="20"><c r="A20"><v>1<!-- c -->2</v></c><c r="B20" t="str"><v>a<![CDATA[b]]></v></c>)"
            R"(<c r="C20" t="b"><v><![CDATA[1]]></v></c></row>)";
    const std::string sheet = test::sheetWith(
        rows,
        "<headerFooter><oddHeader>&amp;L<![CDATA[BOM]]> of <!-- x -->&amp;F</oddHeader></headerFooter>");

    test::ScratchDir dir;
    const auto file = dir.file("pieces.xlsx");
    test::writeZip(file, test::oneSheetBook(sheet, "<sst " + kMain + ">" + strings + "</sst>"));
    const auto seen = openpyxlCells(file);
    if (!seen)
        std::cout
            << "[ NOTE     ] no openpyxl: the texts are checked against what it read when this was written\n";
    for (const auto parts : {xlsx_read::SheetParts::InPieces, xlsx_read::SheetParts::Whole}) {
        SCOPED_TRACE(parts == xlsx_read::SheetParts::Whole ? "whole" : "in pieces");
        const auto book = xlsx_read::openXlsx(file, parts);
        const Worksheet& ws = book->sheet(1);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].item);
            EXPECT_EQ(ws.value(i + 1, 1), Value(cases[i].text)) << "shared";
            EXPECT_EQ(ws.value(i + 1, 2), Value(cases[i].text)) << "inline";
        }
        EXPECT_EQ(ws.value(20, 1), Value(12.0));
        EXPECT_EQ(ws.value(20, 2), Value("ab"));
        EXPECT_EQ(ws.value(20, 3), Value(true));
        ASSERT_TRUE(ws.pageSetup());
        EXPECT_EQ(ws.pageSetup()->header, "&LBOM of &F");
        for (const auto& [at, text] : seen.value_or(std::map<std::string, std::string>())) {
            const auto ref = parseCell(at);
            ASSERT_TRUE(ref) << at;
            EXPECT_EQ(asLine(ws.value(ref->row, ref->col)), text) << at << " as openpyxl reads it";
        }
    }
}

} // namespace
} // namespace tw::sheet
