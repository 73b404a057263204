#include "common/errors.h"
#include "common/text_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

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
    const auto gbk = textFromBytes("[\r\n\xB5\xE7\xD4\xB4\r\n", "gbk.net"); // 电源
    EXPECT_EQ(gbk.encoding, Encoding::Gb18030);
    EXPECT_EQ(gbk.lines[1].text, "电源");

    const auto bom = textFromBytes("\xEF\xBB\xBF[\nR1\n", "bom.net");
    EXPECT_TRUE(bom.bom);
    EXPECT_EQ(bom.encoding, Encoding::Utf8);
    EXPECT_EQ(bom.lines[0].text, "["); // the mark is not part of the first line
}

TEST(TextFile, RewriteKeepsEveryUntouchedByte) {
    test::ScratchDir dir;
    // GBK text, mixed line ends, no end on the last line, and a byte GB18030 cannot decode.
    const std::string original = "\xB5\xE7\xD4\xB4\r\nR1\nC1\rbad \x80\xFF tail\r\nlast";
    const auto path = dir.write("design.net", original);
    TextFile f = readTextFile(path);
    ASSERT_EQ(f.encoding, Encoding::Gb18030);
    writeTextFile(f);
    EXPECT_EQ(test::readFileBytes(path), original);

    f.lines[1].text = "模块"; // only this line changes, written in GBK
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
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tallowin-tmp"));
}

TEST(TextFile, MissingFileNamesTheFile) {
    try {
        readTextFile("/nonexistent/folder/design.net");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/design.net"), std::string::npos);
    }
    test::ScratchDir dir;
    EXPECT_THROW(readTextFile(dir.path()), Error);
}

} // namespace
} // namespace tw
