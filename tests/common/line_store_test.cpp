// A file's lines held as spans into the bytes read: edits, added and removed lines saved in the
// file's encoding with every other byte kept, and the undo's copies of the store.

#include "common/line_store.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw {
namespace {

using test::readFileBytes;

std::string utf16le(std::string_view ascii) {
    std::string out;
    for (char c : ascii)
        out += c, out += '\0';
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    const char* encoding;
    std::function<void(LineStore&)> edit;
    std::string saved;
};

TEST(LineStore, SavesEditsInTheFileEncodingAndEveryOtherByteAsRead) {
    const Case cases[] = {
        {"edited, removed and added lines; a last line without an end gets one", "A\r\nB\r\nC", "",
         [](LineStore& s) {
             s.setText({1}, "b");
             s.insertAfter({2}, "D");
             s.remove({0});
         },
         "b\r\nC\r\nD\r\n"},
        {"GB18030: new text encoded; a damaged line untouched keeps its byte", "\xC4\xE3\xBA\xC3\n\x81\n",
         "GB18030",
         [](LineStore& s) {
             EXPECT_EQ(s.text(std::size_t{0}), "你好");
             EXPECT_EQ(s.text(std::size_t{1}), "\xEF\xBF\xBD");
             s.setText({0}, "你好!");
             s.insertAfter({1}, "新");
         },
         "\xC4\xE3\xBA\xC3!\n\x81\n\xD0\xC2\n"},
        {"a line edited back to its text as read is written as read", "\x81\nx\n", "GB18030",
         [](LineStore& s) {
             s.setText({0}, "a");
             s.setText({0}, "\xEF\xBF\xBD");
         },
         "\x81\nx\n"},
        {"UTF-16 is encoded whole, its byte-order mark kept", "\xFF\xFE" + utf16le("A\r\nB"), "UTF-16",
         [](LineStore& s) { s.setText({1}, "C"); }, "\xFF\xFE" + utf16le("A\r\nC")},
        {"lines removed and added between decoded ones: each kept line keeps its own bytes",
         "\xC4\xE3\r\nskip\r\n\xBA\xC3\ngone\nlast", "GB18030",
         [](LineStore& s) {
             s.remove({1});
             s.insertAfter({0}, "new");
             s.remove({3});
         },
         "\xC4\xE3\r\nnew\r\n\xBA\xC3\nlast"},
        {"mixed line ends stay; added lines take the first", "a\nb\r\nc\r", "",
         [](LineStore& s) { s.insertAfter(s.insertAfter({0}, "x"), "y"); }, "a\nx\ny\nb\r\nc\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        LineStore store(textLinesFromBytes(c.bytes, dir.file("in.txt"), c.encoding));
        const LineStore asRead = store;
        c.edit(store);
        EXPECT_TRUE(store.changed());
        const LineStore flat = store.flattened();
        store.save(dir.file("out.txt"));
        EXPECT_EQ(readFileBytes(dir.file("out.txt")), c.saved);

        // The undo's copies: the one made before the edits is untouched by them; the flattened
        // store saves the same bytes and reads as the same lines.
        EXPECT_EQ(asRead.sameLines(store), c.bytes == c.saved);
        EXPECT_TRUE(flat.sameLines(store));
        LineStore(flat).save(dir.file("flat.txt"));
        EXPECT_EQ(readFileBytes(dir.file("flat.txt")), c.saved);
        LineStore(asRead).save(dir.file("before.txt"));
        EXPECT_EQ(readFileBytes(dir.file("before.txt")), c.bytes);
    }
}

} // namespace
} // namespace tw
