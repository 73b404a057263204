#include "export/assembly_csv.h"

#include "common/errors.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace tw::assembly {
namespace {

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
