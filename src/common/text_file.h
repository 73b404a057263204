#pragma once
// Text files as netlists come from Windows machines: UTF-8 or GB18030 (GBK's superset), or an
// encoding the user names; lines ending at CR LF, CR or LF. A file rewritten in place keeps its
// encoding, line ends and every byte of the lines nobody changed.

#include "common/file_replace.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Named: an encoding iconv knows by the name in TextFile::encodingName ("CP1251", "Big5").
enum class Encoding { Utf8, Gb18030, Named };

// A file's lines hold only their text: the bytes as read are a view into the buffers of the
// TextFile they came from, which must outlive them. 48 bytes a line, as a netlist's lines are
// mostly a few characters each; the text as read is TextFile::original(line).
class TextLine {
public:
    TextLine() = default;
    // end: "\r\n", "\r", "\n" or "" for a last line without one; raw: the bytes as read (empty
    // for an added line); decoded: whether decoding changed them.
    TextLine(std::string text, std::string_view end, std::string_view raw = {}, bool decoded = false);

    std::string text; // the line as UTF-8, without its end; edit this

    std::string_view raw() const noexcept { return {m_raw, m_rawSize}; }
    std::string_view end() const noexcept;
    void setEnd(std::string_view end);
    // Whether the text as read is other than the bytes as read (it is in TextFile::decoded).
    bool decoded() const noexcept { return m_decoded; }

private:
    const char* m_raw = nullptr;
    std::uint32_t m_rawSize = 0;
    std::uint8_t m_end = 0;
    bool m_decoded = false;
};

// The static form of a line end, for TextLine::end.
std::string_view lineEnd(std::string_view end);

// Where a line's bytes as read lie in the buffers of the TextLines it came from. Its text as read
// is the same bytes, unless decoding changed them (decodedText).
struct LineSpan {
    std::uint64_t rawAt = 0;
    std::uint32_t rawSize = 0;
    std::uint8_t end = 0; // 0 for none, then "\r\n", "\r", "\n"
    bool decodedText = false;
};

// The text as read of a line whose bytes decoding changed, in TextLines::decoded.
struct DecodedAt {
    std::uint64_t rawAt = 0; // the line's bytes, which tell it
    std::uint64_t at = 0;
    std::uint32_t size = 0;
};

struct TextFile {
    std::filesystem::path path;
    Encoding encoding = Encoding::Utf8;
    std::string encodingName; // the name given for a Named encoding
    bool bom = false;
    std::vector<TextLine> lines;
    // Lines (from 1) where bytes the encoding cannot decode became U+FFFD.
    std::vector<std::size_t> damagedLines;
    // What the lines' raw and original texts view: the bytes as read, and the texts as read of
    // the lines that decoding changed. Shared, so a copy of the file keeps them.
    std::shared_ptr<const std::string> bytes, decoded;
    // Where in decoded the text as read of each line that decoding changed lies, by its bytes.
    std::shared_ptr<const std::vector<DecodedAt>> decodedAt;

    // The text as read of one of the file's lines, to tell an edited line from an untouched one
    // ("" for an added line).
    std::string_view original(const TextLine& line) const;

    // Appends a line ending as the file's lines do (CR LF for a file without lines).
    void appendLine(std::string text);
};

// A file's lines in little memory, for a whole design held open: each line only says where its
// bytes lie in the shared buffers. Copies share the lines, so they cost next to nothing.
struct TextLines {
    std::filesystem::path path;
    Encoding encoding = Encoding::Utf8;
    std::string encodingName;
    bool bom = false;
    std::shared_ptr<const std::vector<LineSpan>> spans;
    std::shared_ptr<const std::vector<DecodedAt>> decodedAt; // by rawAt
    std::vector<std::size_t> damagedLines;
    // As TextFile's; bytes is null for a file decoded whole (UTF-16), whose lines lie in decoded.
    std::shared_ptr<const std::string> bytes, decoded;

    std::size_t size() const noexcept { return spans ? spans->size() : 0; }
    std::string_view raw(std::size_t line) const { return raw((*spans)[line]); }
    std::string_view text(std::size_t line) const { return text((*spans)[line]); }
    std::string_view end(std::size_t line) const { return end((*spans)[line]); }
    std::string_view raw(const LineSpan& s) const;
    std::string_view text(const LineSpan& s) const;
    static std::string_view end(const LineSpan& s);
    static std::uint8_t endCode(std::string_view end);
};

// Whether iconv knows the encoding name both ways to and from UTF-8 ("CP1251", "Shift_JIS",
// "UTF-16"); "" (the automatic choice) counts as known.
bool knownEncoding(const std::string& name);

// Reads the whole file. The encoding, unless one is named (as iconv knows it; "" for none), is
// UTF-8 when the bytes are UTF-8 but for a few damaged ones, else GB18030. Throws Error naming the
// file and why it cannot be read, or the encoding when iconv does not know it.
TextFile readTextFile(const std::filesystem::path& path, const std::string& encoding = {});

// The same from bytes already in memory; path only names them.
TextFile textFromBytes(std::string_view bytes, const std::filesystem::path& path,
                       const std::string& encoding = {});

// The same as TextLines; a TextFile's lines own their texts, these only point at them.
TextLines readTextLines(const std::filesystem::path& path, const std::string& encoding = {});
TextLines textLinesFromBytes(std::string_view bytes, const std::filesystem::path& path,
                             const std::string& encoding = {});

// The warning a run gives for the file's damaged lines, naming the first of them; "" for none.
std::string damagedLinesWarning(const TextFile& file);
std::string damagedLinesWarning(const TextLines& file);

// Throws Error naming the file and its first damaged line when writing the file back would lose
// bytes: a file decoded whole (UTF-16, UTF-32) is written from its texts, in which the bytes it
// could not decode are U+FFFD now. Other files keep a damaged line's bytes, so they pass.
void requireLosslessRewrite(const TextFile& file);
void requireLosslessRewrite(const TextLines& file);

// Writes the lines back to file.path: untouched lines byte for byte, edited ones in the file's
// encoding. The file is replaced only when the new one has been written whole; nothing is written
// when that would lose bytes (requireLosslessRewrite).
void writeTextFile(const TextFile& file);
// The same written to another file, which is replaced only when written whole.
void writeTextFile(const TextFile& file, const std::filesystem::path& to);

// A file's bytes built line by line in its encoding, then put in place whole: lines as read keep
// their bytes, the others are encoded (all of them, in a file decoded whole).
class TextWriter final {
public:
    TextWriter(Encoding encoding, std::string encodingName, bool bom);
    void reserve(std::size_t bytes); // about what the file will hold, so it grows once at most
    void keep(std::string_view raw, std::string_view text, std::string_view end);
    void add(std::string_view text, std::string_view end);
    void replace(const std::filesystem::path& target);

private:
    Encoding m_encoding;
    std::string m_name;
    bool m_bom;
    bool m_whole; // the encoding's line ends are no single bytes: the file is encoded whole
    std::string m_out;
};

// "UTF-8", "GB18030".
const char* encodingName(Encoding encoding);
// Whether the text is UTF-8 with a form in the encoding, so a file in it can take it as a line.
bool canEncode(std::string_view utf8, Encoding to);

std::string toUtf8(std::string_view bytes, Encoding from);
std::string fromUtf8(std::string_view utf8, Encoding to); // throws Error when a character has no form

} // namespace tw
