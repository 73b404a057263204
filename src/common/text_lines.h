#pragma once
// A text file's lines as read, in little memory: the bytes are read once and each line only says
// where its bytes lie in them, 8 bytes a line. A line ends at CR LF, CR or LF. Edits are kept
// apart, in a LineStore (line_store.h).

#include "common/text_encoding.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Where a line's bytes as read lie in the buffers of the TextLines it came from. Its text as read
// is the same bytes, unless decoding changed them (decodedText).
struct LineSpan {
    std::uint64_t rawAt = 0;
    std::uint32_t rawSize = 0;
    std::uint8_t end = 0; // 0 for none, then "\r\n", "\r", "\n"
    bool decodedText = false;
};

// The spans of a file's lines, 8 bytes a line: a line's start, its end and whether decoding changed
// it in one word, its size taken from where the next line starts. A line that the next one does not
// follow right after its end (lines saved with some left out) keeps its size apart.
class LineSpans final {
public:
    std::size_t size() const noexcept { return m_words.empty() ? 0 : m_words.size() - 1; }
    LineSpan operator[](std::size_t line) const;
    void reserve(std::size_t lines) { m_words.reserve(lines + 1); }
    void push_back(const LineSpan& s);
    // Gives back room reserved beyond a quarter more than the lines need.
    void trim();

private:
    struct OwnSize {
        std::uint64_t line = 0;
        std::uint32_t size = 0;
    };
    // start << 4 | own size << 3 | decodedText << 2 | end; last, where the last line ends, << 4.
    std::vector<std::uint64_t> m_words;
    std::vector<OwnSize> m_ownSizes; // by line
    std::uint32_t m_lastSize = 0;
};

// The text as read of a line whose bytes decoding changed, in TextLines::decoded.
struct DecodedAt {
    std::uint64_t rawAt = 0; // the line's bytes, which tell it
    std::uint64_t at = 0;
    std::uint32_t size = 0;
};

// Copies share the lines and the bytes, so they cost next to nothing.
struct TextLines {
    std::filesystem::path path;
    Encoding encoding = Encoding::Utf8;
    std::string encodingName; // a Named encoding's (Decoding::name)
    bool bom = false;
    std::shared_ptr<const LineSpans> spans;
    std::shared_ptr<const std::vector<DecodedAt>> decodedAt; // by rawAt
    // Lines (from 1) where bytes the encoding cannot decode became U+FFFD.
    std::vector<std::size_t> damagedLines;
    // The bytes as read, and the texts as read of the lines that decoding changed; bytes is null
    // for a file decoded whole (UTF-16), whose lines lie in decoded.
    std::shared_ptr<const std::string> bytes, decoded;

    std::size_t size() const noexcept { return spans ? spans->size() : 0; }
    // The line (from 0) as UTF-8, without its end.
    std::string_view text(std::size_t line) const { return text((*spans)[line]); }
    // Its bytes as read, and its end ("\r\n", "\r", "\n", or "" for a last line without one).
    std::string_view raw(std::size_t line) const { return raw((*spans)[line]); }
    std::string_view end(std::size_t line) const { return end((*spans)[line]); }
    std::string_view raw(const LineSpan& s) const;
    std::string_view text(const LineSpan& s) const;
    static std::string_view end(const LineSpan& s);
    static std::uint8_t endCode(std::string_view end);
};

// Reads the whole file, in the encoding named (as iconv knows it; "" to guess: decodingOf).
// Throws Error naming the file and why it cannot be read, or the encoding when iconv does not
// know it.
TextLines readTextLines(const std::filesystem::path& path, const std::string& encoding = {});
// The same from bytes already in memory; path only names them.
TextLines textLinesFromBytes(std::string_view bytes, const std::filesystem::path& path,
                             const std::string& encoding = {});

// The warning a run gives for the file's damaged lines, naming the first of them; "" for none.
std::string damagedLinesWarning(const TextLines& file);

} // namespace tw
