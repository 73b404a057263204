#include "common/number_text.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(InputTo16, ConvertsAnswersOfTheInputBox) {
    struct Case {
        const char* answer;
        std::optional<std::int16_t> want;
    };
    const Case cases[] = {
        {"2", 2},           {" 2 ", 2},       {"2.5", 2},         {"3.5", 4},    {"-0.5", 0},
        {"-2.5", -2},       {"32767", 32767}, {"-32768", -32768}, {"40000", {}}, {"-32769", {}},
        {"abc", {}},        {"", {}},         {"2x", {}},         {"1e2", 100},  {"+7", 7},
        {"32767.4", 32767}, {"32767.5", {}},  {".", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inputTo16(c.answer), c.want) << '"' << c.answer << '"';
}

TEST(LeadingNumber, ReadsTheLeadingNumericPart) {
    EXPECT_EQ(leadingNumber("12abc"), 12);
    EXPECT_EQ(leadingNumber(" 3.5pcs"), 3.5);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("x1"), 0);
    EXPECT_EQ(leadingNumber("-2"), -2);
    EXPECT_EQ(leadingNumber("1e3x"), 1000);
    EXPECT_EQ(leadingNumber("2e"), 2);
}

TEST(PlainDecimal, AcceptsOnlyPlainNumbers) {
    EXPECT_EQ(parsePlainDecimal("12.500"), 12.5);
    EXPECT_EQ(parsePlainDecimal("0603"), 603);
    EXPECT_EQ(parsePlainDecimal(" 7 "), 7);
    EXPECT_EQ(parsePlainDecimal("1E3"), 1000);
    EXPECT_EQ(parsePlainDecimal("-.5"), -0.5);
    for (const char* text : {"10%", "1,000", "$5", "2026-12-22", "0x10", "inf", "nan", "1e", "--1", "", " "})
        EXPECT_FALSE(parsePlainDecimal(text)) << text;
}

TEST(FormatNumber, WritesTheGeneralForm) {
    EXPECT_EQ(formatNumber(1), "1");
    EXPECT_EQ(formatNumber(-12.5), "-12.5");
    EXPECT_EQ(formatNumber(0.1 * 100000), "10000");
    EXPECT_EQ(formatNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(formatNumber(4.7 * 100), "470");
    EXPECT_EQ(formatNumber(1e20), "1E+20");
    EXPECT_EQ(formatNumber(0), "0");
}

} // namespace
} // namespace tw
