#include "export/assembly_csv.h"

#include "common/errors.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace tw::assembly {
namespace {

BomSheetRow row(const char* value, const char* decal, const char* designators) {
    BomSheetRow r;
    r.value = Value(value);
    r.decal = Value(decal);
    r.designatorText = designators;
    r.designators = splitDesignators(designators);
    return r;
}

std::string shown(const Group& g) {
    std::string out = commentOf(g) + "|" + g.decal + "|";
    for (const auto& d : g.designators)
        out += d + ";";
    return out;
}

TEST(AssemblyGroups, OneGroupPerValueAndDecalSortedNaturallyNotPlacedAtTheEnd) {
    const std::vector<BomSheetRow> rows = {
        row("Capacitor", "", ""), // a class row: no designators
        row("NC", "O603", "C3"),      row("104", "O603", "C11,C2,C10"), row("10K", "O603", "R1"),
        row("104", "O603", "C1"), // the same group on the board BOM's other side
        row("dni", "O805", "R9,R10"), row("nc ", "O603", "C4"),         row("Total:", "", ""),
    };
    std::vector<std::string> got;
    for (const Group& g : assemblyGroups(rows, {"DNI"}))
        got.push_back(shown(g));
    EXPECT_EQ(got, (std::vector<std::string>{"104|O603|C1;C2;C10;C11;", "10K|O603|R1;", "DNP|O603|C3;",
                                             "DNP dni|O805|R9;R10;", "DNP|O603|C4;"}));
}

TEST(BomCsv, ByteOrderMarkCrLfAndQuotingOfCommasAndQuotes) {
    std::vector<Group> groups = {{"10uF, 16V \"X5R\"", "O805", {"C1", "C2"}, false},
                                 {"NC", "O603", {"R5"}, true}};
    std::vector<DesignPart> board(2);
    board[0].designator = "C1";
    board[0].attributes = {{"Manufacturer #1", "Murata"}};
    board[1].designator = "C2";
    board[1].attributes = {{"Manufacturer #1", "Murata"}};
    EXPECT_EQ(bomCsv(groups, parseColumns(kDefaultColumns), nullptr),
              "\xEF\xBB\xBF"
              "Comment,Designator,Footprint,Quantity\r\n"
              "\"10uF, 16V \"\"X5R\"\"\",\"C1,C2\",O805,2\r\n"
              "DNP,R5,O603,1\r\n");
    // Another list of columns, in the names another house loads; an attribute from the board.
    EXPECT_EQ(bomCsv(groups, parseColumns("Designator,Value,Footprint,Qty,Manufacturer"), &board),
              "\xEF\xBB\xBF"
              "Designator,Value,Footprint,Qty,Manufacturer\r\n"
              "\"C1,C2\",\"10uF, 16V \"\"X5R\"\"\",O805,2,Murata\r\n"
              "R5,DNP,O603,1,\r\n");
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
}

TEST(ParseColumns, RefusesEmptyAndRepeatedNames) {
    EXPECT_EQ(parseColumns(" Qty , RefDes").size(), 2u);
    EXPECT_NE(test::errorOf([] { parseColumns("Designator,,Qty"); }).find("a column has no name"),
              std::string::npos);
    EXPECT_NE(test::errorOf([] { parseColumns("Qty,qty"); }).find("\"qty\" is given twice"),
              std::string::npos);
    EXPECT_NE(test::errorOf([] { parseColumns(""); }).find("a column has no name"), std::string::npos);
}

} // namespace
} // namespace tw::assembly
