#include "common/errors.h"
#include "common/line_store.h"
#include "common/text_lines.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>

namespace tw {
namespace {

std::vector<std::string> texts(const TextLines& f) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < f.size(); ++i)
        out.emplace_back(f.text(i));
    return out;
}

TEST(TextLines, EveryLineEndEndsALine) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string bytes;
        V lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", V{"a", "b"}},
        {"LF", "a\nb\n", V{"a", "b"}},
        {"CR", "a\rb\r", V{"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", V{"a", "b", "c", "d"}},
        {"blank lines", "\r\n\r\nx", V{"", "", "x"}},
        {"CR CR LF", "a\r\r\nb", V{"a", "", "b"}},
        {"empty", "", V{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(textLinesFromBytes(c.bytes, "t.net")), c.lines) << c.name;
}

TEST(TextLines, DetectsEncoding) {
    const auto gbk = textLinesFromBytes("[\r\n\xB5\xE7\xD4\xB4\r\n", "gbk.net"); // 电源
    EXPECT_EQ(gbk.encoding, Encoding::Gb18030);
    EXPECT_EQ(gbk.text(1), "电源");

    const auto bom = textLinesFromBytes("\xEF\xBB\xBF[\nR1\n", "bom.net");
    EXPECT_TRUE(bom.bom);
    EXPECT_EQ(bom.encoding, Encoding::Utf8);
    EXPECT_EQ(bom.text(0), "["); // the mark is not part of the first line

    // Plain ASCII reads alike in both; new text goes in as the system's code page writes it.
    test::ScratchDir dir;
    LineStore ascii(readTextLines(dir.write("ascii.net", "[\r\nR1\r\n")));
    EXPECT_EQ(ascii.asRead().encoding, Encoding::Gb18030);
    EXPECT_TRUE(ascii.asRead().damagedLines.empty());
    ascii.setText({1}, "电源");
    ascii.save(ascii.path());
    EXPECT_EQ(test::readFileBytes(ascii.path()), "[\r\n\xB5\xE7\xD4\xB4\r\n");
}

TEST(TextLines, AFewDamagedBytesDoNotMakeUtf8TextGb18030) {
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        std::vector<std::size_t> damaged;
    };
    const Case cases[] = {
        {"one stray byte among Chinese values", "电阻\r\n10KΩ\xFF\r\n±5%\r\n", Encoding::Utf8, {2}},
        {"a cut character", "运放 LM358 电阻 电容\r\n\xE8\xBF\r\n", Encoding::Utf8, {2}},
        {"a stray byte in ASCII text", "R1\r\n10K \xB1 5%\r\n", Encoding::Utf8, {2}},
        {"GBK text", "\xB5\xE7\xD7\xE8\r\n\xD4\xCB\xB7\xC5\r\n", Encoding::Gb18030, {}}, // 电阻 运放
        // 装 (D7 B0) happens to be a valid UTF-8 character; the rest of the text is not.
        {"GBK text with a UTF-8-looking pair", "\xD7\xB0\xB5\xE7\xD7\xE8\r\n", Encoding::Gb18030, {}},
        {"GBK with a byte of no form", "\xB5\xE7\x80\r\n\xD4\xB4\r\n", Encoding::Gb18030, {1}},
    };
    for (const auto& c : cases) {
        const TextLines f = textLinesFromBytes(c.bytes, "t.net");
        EXPECT_EQ(f.encoding, c.encoding) << c.name;
        EXPECT_EQ(f.damagedLines, c.damaged) << c.name;
    }
}

TEST(TextLines, UnicodeNetlistWithOneStrayByteKeepsItsValuesAndNamesTheLine) {
    const TextLines f =
        readTextLines(std::filesystem::path(TALLOWIN_TEST_DATA) / "protel99se_utf8_with_one_stray_byte.net");
    EXPECT_EQ(f.encoding, Encoding::Utf8);
    EXPECT_EQ(f.text(3), "100nF ±10%");
    EXPECT_EQ(f.text(11), "10KΩ 电阻");
    EXPECT_EQ(f.text(19), "4.7KΩ\xEF\xBF\xBD");
    EXPECT_EQ(f.text(27), "运放LM358");
    EXPECT_EQ(f.damagedLines, std::vector<std::size_t>{20});
    EXPECT_EQ(damagedLinesWarning(f), "bytes that are not UTF-8 replaced by \"\xEF\xBF\xBD\" on line 20");
}

TEST(TextLines, DamagedLinesWarningNamesTheFirstTenLines) {
    std::string bytes = "电阻 电容 二极管 运放 电源 连接器\n";
    for (int i = 0; i < 12; ++i)
        bytes += "x\xFF\n";
    const TextLines u = textLinesFromBytes(bytes, "t.net");
    ASSERT_EQ(u.encoding, Encoding::Utf8) << "the stray bytes are no GB18030 either";
    EXPECT_EQ(
        damagedLinesWarning(u),
        "bytes that are not UTF-8 replaced by \"\xEF\xBF\xBD\" on lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and "
        "2 more");
    EXPECT_EQ(damagedLinesWarning(textLinesFromBytes("ok\n", "t.net")), "");
}

TEST(TextLines, RewriteKeepsEveryUntouchedByte) {
    test::ScratchDir dir;
    // GBK text, mixed line ends, no end on the last line, and a byte GB18030 cannot decode.
    const std::string original = "\xB5\xE7\xD4\xB4\r\nR1\nC1\rbad \x80\xFF tail\r\nlast";
    const auto path = dir.write("design.net", original);
    LineStore f(readTextLines(path));
    ASSERT_EQ(f.encoding(), Encoding::Gb18030);
    f.save(path);
    EXPECT_EQ(test::readFileBytes(path), original);

    f.setText({1}, "模块"); // only this line changes, written in GBK
    f.insertAfter({f.size() - 1}, "added");
    f.save(path);
    EXPECT_EQ(test::readFileBytes(path),
              "\xB5\xE7\xD4\xB4\r\n\xC4\xA3\xBF\xE9\nC1\rbad \x80\xFF tail\r\nlast\r\nadded\r\n");
}

TEST(TextLines, UnwritableCharacterLeavesTheFileAsItWas) {
    test::ScratchDir dir;
    const auto path = dir.write("design.net", "\xB5\xE7\r\n");
    LineStore f(readTextLines(path));
    f.setText({0}, "\xF0\x9F\x98\x80"); // an emoji has a GB18030 form...
    EXPECT_NO_THROW(f.save(path));
    f.setText({0}, std::string("\xED\xA0\x80")); // ...a lone surrogate has none
    EXPECT_THROW(f.save(path), Error);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "a temporary file was left";
}

TEST(TextLines, MissingFileNamesTheFile) {
    try {
        readTextLines("/nonexistent/folder/design.net");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/design.net"), std::string::npos);
    }
    test::ScratchDir dir;
    EXPECT_THROW(readTextLines(dir.path()), Error);
}

// A line's text, its bytes as read and its end; the mark and the damaged line.
TEST(TextLines, EachLineKeepsItsBytesItsEndAndItsDamage) {
    const std::string bytes = "\xEF\xBB\xBFone\r\n\r\ntwo\rthree\n\xC3\xA9\xFF";
    const TextLines lines = textLinesFromBytes(bytes, "f.txt");
    const std::vector<std::array<std::string_view, 3>> expected = {
        {"one", "one", "\r\n"},
        {"", "", "\r\n"},
        {"two", "two", "\r"},
        {"three", "three", "\n"},
        {"\xC3\xA9\xEF\xBF\xBD", "\xC3\xA9\xFF", ""},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines.text(i), expected[i][0]) << i;
        EXPECT_EQ(lines.raw(i), expected[i][1]) << i;
        EXPECT_EQ(lines.end(i), expected[i][2]) << i;
    }
    EXPECT_TRUE(lines.bom);
    EXPECT_EQ(lines.damagedLines, std::vector<std::size_t>{5});
    EXPECT_EQ(damagedLinesWarning(lines), "bytes that are not UTF-8 replaced by \"\xEF\xBF\xBD\" on line 5");
}

} // namespace
} // namespace tw
