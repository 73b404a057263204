/*
 * Feeds byte strings and scratch files through reading, encoding detection and writing, and checks
 * both the decoded lines and the bytes that end up on disk. textFromBytes covers decoding alone,
 * while readTextFile and writeTextFile make the round trip through a file. A TextFile carries its
 * encoding, its lines and the numbers of damaged lines from reading to writing. The rule under
 * test is that a line nobody edits goes back byte for byte, even where it could not be decoded.
 */
#include "common/errors.h"
#include "common/text_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Reduces a file to its line texts, so a case can compare them in one step without regard to how
// each line ended.
std::vector<std::string> texts(const TextFile& f) {
    std::vector<std::string> out;
    for (const auto& l : f.lines)
        out.push_back(l.text);
    return out;
}

TEST(TextFile, EveryLineEndEndsALine) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string bytes;
        V lines;
    };
    // A pair CR LF is one end, but a CR before it is an end of its own: "a\r\r\nb" gives "a", an
    // empty line and "b". An end after the last text opens no further line, and text without an
    // end, such as "d", still counts as a line.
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
        EXPECT_EQ(texts(textFromBytes(c.bytes, "t.net")), c.lines) << c.name;
}

TEST(TextFile, DetectsEncoding) {
    // B5 cannot start a UTF-8 character, so these bytes are no UTF-8 and are read as GB18030.
    const auto gbk = textFromBytes("[\r\n\xB5\xE7\xD4\xB4\r\n", "gbk.net"); // 电源
    EXPECT_EQ(gbk.encoding, Encoding::Gb18030);
    EXPECT_EQ(gbk.lines[1].text, "电源");

    const auto bom = textFromBytes("\xEF\xBB\xBF[\nR1\n", "bom.net");
    EXPECT_TRUE(bom.bom);
    EXPECT_EQ(bom.encoding, Encoding::Utf8);
    EXPECT_EQ(bom.lines[0].text, "["); // the mark is not part of the first line

    // Plain ASCII reads alike in both; new text goes in as the system's code page writes it.
    test::ScratchDir dir;
    TextFile ascii = readTextFile(dir.write("ascii.net", "[\r\nR1\r\n"));
    EXPECT_EQ(ascii.encoding, Encoding::Gb18030);
    EXPECT_TRUE(ascii.damagedLines.empty());
    // Until this edit the text is pure ASCII. The expected bytes below show the new characters
    // going out in the detected GB18030, two bytes each.
    ascii.lines[1].text = "电源";
    writeTextFile(ascii);
    EXPECT_EQ(test::readFileBytes(ascii.path), "[\r\n\xB5\xE7\xD4\xB4\r\n");
}

TEST(TextFile, AFewDamagedBytesDoNotMakeUtf8TextGb18030) {
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        std::vector<std::size_t> damaged;
    };
    // Damaged line numbers count from 1 as a user reads them, while lines is indexed from 0. Real
    // UTF-8 characters elsewhere outweigh a stray byte, and so does ASCII text with a single bad
    // byte.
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
        const TextFile f = textFromBytes(c.bytes, "t.net");
        EXPECT_EQ(f.encoding, c.encoding) << c.name;
        EXPECT_EQ(f.damagedLines, c.damaged) << c.name;
    }
}

TEST(TextFile, UnicodeNetlistWithOneStrayByteKeepsItsValuesAndNamesTheLine) {
    const TextFile f =
        readTextFile(std::filesystem::path(TALLOWIN_TEST_DATA) / "protel99se_utf8_with_one_stray_byte.net");
    EXPECT_EQ(f.encoding, Encoding::Utf8);
    EXPECT_EQ(f.lines[3].text, "100nF ±10%");
    EXPECT_EQ(f.lines[11].text, "10KΩ 电阻");
    EXPECT_EQ(f.lines[19].text, "4.7KΩ\xEF\xBF\xBD");
    EXPECT_EQ(f.lines[27].text, "运放LM358");
    EXPECT_EQ(f.damagedLines, std::vector<std::size_t>{20});
    EXPECT_EQ(damagedLinesWarning(f), "bytes that are not UTF-8 replaced by \"\xEF\xBF\xBD\" on line 20");
}

TEST(TextFile, DamagedLinesWarningNamesTheFirstTenLines) {
    std::string bytes = "电阻 电容 二极管 运放 电源 连接器\n";
    for (int i = 0; i < 12; ++i)
        bytes += "x\xFF\n";
    const TextFile u = textFromBytes(bytes, "t.net");
    ASSERT_EQ(u.encoding, Encoding::Utf8) << "the stray bytes are no GB18030 either";
    EXPECT_EQ(
        damagedLinesWarning(u),
        "bytes that are not UTF-8 replaced by \"\xEF\xBF\xBD\" on lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and "
        "2 more");
    EXPECT_EQ(damagedLinesWarning(textFromBytes("ok\n", "t.net")), "");
}

TEST(TextFile, RewriteKeepsEveryUntouchedByte) {
    test::ScratchDir dir;
    // GBK text, mixed line ends, no end on the last line, and a byte GB18030 cannot decode.
    const std::string original = "\xB5\xE7\xD4\xB4\r\nR1\nC1\rbad \x80\xFF tail\r\nlast";
    const auto path = dir.write("design.net", original);
    TextFile f = readTextFile(path);
    ASSERT_EQ(f.encoding, Encoding::Gb18030);
    // Nothing was edited, so even the undecodable 80 FF must come back as it was and not as a
    // replacement character.
    writeTextFile(f);
    EXPECT_EQ(test::readFileBytes(path), original);

    f.lines[1].text = "模块"; // only this line changes, written in GBK
    // "last" had no line end, so appending first has to give it one. Both it and the new line end
    // in CR LF here, while the edited second line keeps its LF.
    f.appendLine("added");
    writeTextFile(f);
    EXPECT_EQ(test::readFileBytes(path),
              "\xB5\xE7\xD4\xB4\r\n\xC4\xA3\xBF\xE9\nC1\rbad \x80\xFF tail\r\nlast\r\nadded\r\n");
}

TEST(TextFile, UnwritableCharacterLeavesTheFileAsItWas) {
    test::ScratchDir dir;
    const auto path = dir.write("design.net", "\xB5\xE7\r\n");
    TextFile f = readTextFile(path);
    f.lines[0].text = "\xF0\x9F\x98\x80"; // an emoji has a GB18030 form...
    EXPECT_NO_THROW(writeTextFile(f));
    f.lines[0].text = std::string("\xED\xA0\x80"); // ...a lone surrogate has none
    EXPECT_THROW(writeTextFile(f), Error);
    // Counts the entries of the folder: design.net must be the only one left after the write that
    // threw.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "a temporary file was left";
}

TEST(TextFile, MissingFileNamesTheFile) {
    try {
        readTextFile("/nonexistent/folder/design.net");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/design.net"), std::string::npos);
    }
    test::ScratchDir dir;
    // A folder exists but is no text file, so reading it has to throw as well.
    EXPECT_THROW(readTextFile(dir.path()), Error);
}

} // namespace
} // namespace tw
