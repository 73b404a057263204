#include "common/utf8.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(Utf8, UpperCaseByCharacters) {
    EXPECT_EQ(upperCase("r5"), "R5");
    EXPECT_EQ(upperCase("4.7kω"), "4.7KΩ");
    EXPECT_EQ(upperCase("0.1µf"), "0.1ΜF"); // micro sign is Greek mu, not U
    EXPECT_EQ(upperCase("电源abc"), "电源ABC");
    EXPECT_EQ(upperCase("äöüé"), "ÄÖÜÉ");
    EXPECT_EQ(upperCase("ｒ５"), "Ｒ５");
    EXPECT_EQ(upperCase(std::string("a\xFFz")), std::string("A\xFFZ")); // stray bytes stay
}

TEST(Utf8, ColumnsCountCjkTwice) {
    EXPECT_EQ(textColumns("R1"), 2u);
    EXPECT_EQ(textColumns("电源模块"), 8u);
    EXPECT_EQ(textColumns("LED 红色"), 8u);
}

TEST(Utf8, Validity) {
    EXPECT_TRUE(isValidUtf8("Ω电"));
    EXPECT_FALSE(isValidUtf8("\xB5\xE7"));     // GBK for 电
    EXPECT_FALSE(isValidUtf8("\xC0\x80"));     // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // surrogate
}

} // namespace
} // namespace tw
