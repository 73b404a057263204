// Files read in an encoding the user names, beside the automatic UTF-8 / GB18030 choice, and
// rewritten in that encoding.

#include "common/errors.h"
#include "common/line_store.h"
#include "common/text_lines.h"
#include "common/utf8.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

TEST(TextEncoding, NamedEncodingsReadTheirTexts) {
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
        const TextLines f = textLinesFromBytes(c.bytes, "t.net", c.encoding);
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f.text(0), "[");
        EXPECT_EQ(f.text(1), c.second);
        EXPECT_EQ(f.end(1), "\r\n");
        EXPECT_TRUE(f.damagedLines.empty());
    }
    // Left to the automatic choice, the Cyrillic text is taken for Chinese.
    EXPECT_NE(textLinesFromBytes(cases[0].bytes, "t.net").text(1), "Резистор");
}

TEST(TextEncoding, UnknownNameIsRefusedNamingIt) {
    EXPECT_TRUE(knownEncoding(""));
    EXPECT_TRUE(knownEncoding("CP1251"));
    EXPECT_FALSE(knownEncoding("CP9999X"));
    try {
        textLinesFromBytes("R1\r\n", "t.net", "CP9999X");
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"CP9999X\""), std::string::npos) << e.what();
    }
}

TEST(TextEncoding, RewriteKeepsTheNamedEncodingAndUntouchedBytes) {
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
        LineStore f(readTextLines(dir.write("design.net", c.before), c.encoding));
        f.setText({1}, "Конденсатор");
        f.save(f.path());
        EXPECT_EQ(test::readFileBytes(f.path()), c.after);
    }
}

// A netlist's lines in an encoding of 2- or 4-byte units (or UTF-8, width 1), written by hand from
// code points; a value no character has (a lone surrogate, past U+10FFFF) goes in as its unit,
// and 0xFF as the byte in UTF-8.
std::string unitsOf(const std::vector<std::u32string>& lines, std::size_t width, bool bigEndian) {
    std::string out;
    auto put = [&](std::uint32_t u) {
        for (std::size_t k = 0; k < width; ++k)
            out += static_cast<char>(u >> (8 * (bigEndian ? width - 1 - k : k)));
    };
    for (const std::u32string& line : lines)
        for (const char32_t c : line + U"\r\n") {
            if (width == 1 && c == 0xFF)
                out += '\xFF'; // no UTF-8
            else if (width == 1)
                appendUtf8(out, c);
            else if (width == 2 && c > 0xFFFF && c <= 0x10FFFF)
                put(0xD800 + ((c - 0x10000) >> 10)), put(0xDC00 + ((c - 0x10000) & 0x3FF));
            else
                put(static_cast<std::uint32_t>(c));
        }
    return out;
}

std::string byteOrderMark(std::size_t width, bool bigEndian) {
    if (width == 1)
        return "\xEF\xBB\xBF";
    std::string m = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    if (width == 4)
        m = bigEndian ? std::string(2, '\0') + m : m + std::string(2, '\0');
    return m;
}

// Every Unicode name, with and without a byte-order mark, with and without one unit that is no
// character in R1's value: the mark is dropped and kept for the rewrite, a bad unit is one U+FFFD
// and every line stays where it was, and a rewrite that would lose the bad unit writes nothing.
TEST(TextEncoding, UnicodeNamesMarksAndBadUnitsKeepEveryLine) {
    struct Form {
        const char* name;
        std::size_t width;
        bool bigEndian;
        bool markDecides;          // "UTF-16", "UTF-32": the mark says the byte order, big-endian without one
        std::vector<char32_t> bad; // 0 for none
    };
    const std::vector<char32_t> bad16 = {0, 0xD800, 0xDC00}, bad32 = {0, 0xD800, 0x110000};
    const Form forms[] = {
        {"UTF-16LE", 2, false, false, bad16},  {"utf-16be", 2, true, false, bad16},
        {"UTF-32LE", 4, false, false, bad32},  {"UTF-32BE", 4, true, false, bad32},
        {"UTF-16", 2, false, true, bad16},     {"UTF-32", 4, false, true, bad32},
        {"UTF-8", 1, false, false, {0, 0xFF}},
    };
    test::ScratchDir dir;
    for (const Form& form : forms)
        for (const bool bom : {false, true})
            for (const char32_t bad : form.bad) {
                SCOPED_TRACE(std::string(form.name) + (bom ? " with a mark" : "") + ", bad unit " +
                             std::to_string(bad));
                const bool big = form.markDecides ? !bom : form.bigEndian;
                std::u32string value = U"10K\U0001F600";
                if (bad)
                    value += bad;
                const std::vector<std::u32string> lines = {U"[", U"R1", U"0603", value,   U"]",
                                                           U"[", U"R2", U"0603", U"4.7K", U"]"};
                const std::string mark = bom ? byteOrderMark(form.width, big) : "";
                const std::string bytes = mark + unitsOf(lines, form.width, big);
                const auto path = dir.write("design.net", bytes);
                const TextLines f = readTextLines(path, form.name);
                ASSERT_EQ(f.size(), lines.size());
                EXPECT_EQ(f.text(0), "[") << "the mark is no part of the first line";
                EXPECT_EQ(f.text(3), "10K\xF0\x9F\x98\x80" + std::string(bad ? "\xEF\xBF\xBD" : ""));
                EXPECT_EQ(f.text(6), "R2");
                EXPECT_EQ(f.end(9), "\r\n");
                EXPECT_EQ(f.bom, bom);
                EXPECT_EQ(f.damagedLines, bad ? std::vector<std::size_t>{4} : std::vector<std::size_t>{});
                if (form.markDecides) {
                    EXPECT_EQ(f.encodingName, std::string(form.name) + (big ? "BE" : "LE"));
                }

                LineStore store(f);
                store.setText({8}, "2K");
                if (bad && form.width > 1) {
                    try {
                        store.save(path);
                        ADD_FAILURE() << "written";
                    } catch (const Error& e) {
                        EXPECT_EQ(std::string(e.what()).rfind(path.string() + ", line 4: ", 0), 0u)
                            << e.what();
                    }
                    EXPECT_EQ(test::readFileBytes(path), bytes);
                    continue;
                }
                // The mark and every untouched line come back as they were (a UTF-8 file keeps
                // its damaged bytes).
                auto changed = lines;
                changed[8] = U"2K";
                store.save(path);
                EXPECT_EQ(test::readFileBytes(path), mark + unitsOf(changed, form.width, big));
            }
}

// A mark of the other byte order than the one named would read as nonsense: refused, naming the
// file and both orders.
TEST(TextEncoding, AMarkOfTheOtherByteOrderIsRefused) {
    struct Case {
        const char* encoding;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"UTF-16LE", std::string("\xFE\xFF\0[", 4),
         "a big-endian byte-order mark, but UTF-16LE is little-endian"},
        {"UTF-16BE", std::string("\xFF\xFE[\0", 4),
         "a little-endian byte-order mark, but UTF-16BE is big-endian"},
        {"UTF-32BE", std::string("\xFF\xFE\0\0[\0\0\0", 8),
         "a little-endian byte-order mark, but UTF-32BE is big-endian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        try {
            textLinesFromBytes(c.bytes, "t.net", c.encoding);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("t.net: the file begins with ") + c.says);
        }
    }
}

} // namespace
} // namespace tw
