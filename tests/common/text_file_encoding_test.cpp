// Files read in an encoding the user names, beside the automatic UTF-8 / GB18030 choice, and
// rewritten in that encoding.

#include "common/errors.h"
#include "common/text_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(TextFileEncoding, NamedEncodingsReadTheirTexts) {
    struct Case {
        const char* encoding;
        std::string bytes;
        std::string second; // the text of line 2
    };
    const Case cases[] = {
        {"CP1251", "[\r\n\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0\r\n", "Резистор"},
        {"cp1251", "[\r\n\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0\r\n", "Резистор"}, // iconv's names in any case
        {"Big5", "[\r\n\xB9\x71\xAA\xFD\r\n", "電阻"},
        {"Shift_JIS", "[\r\n\x92\xEF\x8D\x52\r\n", "抵抗"},
        {"UTF-16", std::string("\xFF\xFE[\0\r\0\n\0\x35\x75\x3B\x96\r\0\n\0", 16), "电阻"},
        {"GB18030", "[\r\n\xB5\xE7\xD4\xB4\r\n", "电源"},
        {"UTF-8", "\xEF\xBB\xBF[\r\n电源\r\n", "电源"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const TextFile f = textFromBytes(c.bytes, "t.net", c.encoding);
        ASSERT_EQ(f.lines.size(), 2u);
        EXPECT_EQ(f.lines[0].text, "[");
        EXPECT_EQ(f.lines[1].text, c.second);
        EXPECT_EQ(f.lines[1].end(), "\r\n");
        EXPECT_TRUE(f.damagedLines.empty());
    }
    // Left to the automatic choice, the Cyrillic text is taken for Chinese.
    EXPECT_NE(textFromBytes(cases[0].bytes, "t.net").lines[1].text, "Резистор");
}

TEST(TextFileEncoding, UnknownNameIsRefusedNamingIt) {
    EXPECT_TRUE(knownEncoding(""));
    EXPECT_TRUE(knownEncoding("CP1251"));
    EXPECT_FALSE(knownEncoding("CP9999X"));
    try {
        textFromBytes("R1\r\n", "t.net", "CP9999X");
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"CP9999X\""), std::string::npos) << e.what();
    }
}

TEST(TextFileEncoding, RewriteKeepsTheNamedEncodingAndUntouchedBytes) {
    test::ScratchDir dir;
    struct Case {
        const char* encoding;
        std::string before, after; // after line 2 became "Конденсатор"
    };
    const Case cases[] = {
        {"CP1251", "[\r\n\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0\r\n\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0\n",
         "[\r\n\xCA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\r\n\xD0\xE5\xE7\xE8\xF1\xF2\xEE\xF0\n"},
        {"UTF-16", std::string("\xFF\xFE[\0\r\0\n\0\x35\x75\r\0\n\0", 12),
         std::string(
             "\xFF\xFE[\0\r\0\n\0\x1A\x04\x3E\x04\x3D\x04\x34\x04\x35\x04\x3D\x04\x41\x04\x30\x04\x42\x04"
             "\x3E\x04\x40\x04\r\0\n\0",
             32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        TextFile f = readTextFile(dir.write("design.net", c.before), c.encoding);
        f.lines[1].text = "Конденсатор";
        writeTextFile(f);
        EXPECT_EQ(test::readFileBytes(f.path), c.after);
    }
}

} // namespace
} // namespace tw
