#pragma once
// The encodings of text files as netlists and designs come from Windows machines: UTF-8 or
// GB18030 (GBK's superset), guessed from the bytes, or one the user names as iconv knows it. How
// a file's bytes are decoded, and how new text is written back in the file's encoding. The lines
// are cut elsewhere (text_lines.h); iconv is called only here.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Named: an encoding iconv knows by its name ("CP1251", "Big5").
enum class Encoding { Utf8, Gb18030, Named };

// "UTF-8", "GB18030".
const char* encodingName(Encoding encoding);

// Whether iconv knows the encoding name both ways to and from UTF-8 ("CP1251", "Shift_JIS",
// "UTF-16"); "" (the automatic choice) counts as known.
bool knownEncoding(const std::string& name);

// Whether the text is UTF-8 with a form in the encoding, so a file in it can take it as a line.
bool canEncode(std::string_view utf8, Encoding to);

std::string toUtf8(std::string_view bytes, Encoding from);
std::string fromUtf8(std::string_view utf8, Encoding to); // throws Error when a character has no form

// How a file's bytes read, decided before its lines are cut.
struct Decoding {
    Encoding encoding = Encoding::Utf8;
    // A Named encoding's name as given, or with the byte order its mark says ("UTF-16LE").
    std::string name;
    bool bom = false;       // a byte-order mark heads the file; a rewrite keeps it
    std::size_t bodyAt = 0; // where the text starts, after the mark
    std::size_t unit = 1;   // bytes of a code unit: 2 for UTF-16, 4 for UTF-32
    bool whole = false;     // line ends are no single bytes (UTF-16, UTF-32): decoded whole
};

// The encoding of the bytes, unless one is named (as iconv knows it; "" for none), is UTF-8 when
// they are UTF-8 but for a few damaged ones, else GB18030. A UTF-8 byte-order mark is taken off
// unless an encoding of iconv's is named; a UTF-16 or UTF-32 one in that encoding. Throws Error
// naming the file for an encoding iconv does not know, or a mark of the other byte order than the
// one named.
Decoding decodingOf(std::string_view bytes, const std::filesystem::path& path, const std::string& encoding);

// The text after the mark of a file decoded whole, as UTF-8: a unit that is no character becomes
// one U+FFFD, whose place in the text goes into replacedAt.
std::string decodeWhole(std::string_view body, const Decoding& decoding,
                        std::vector<std::size_t>& replacedAt);

class Iconv;

// The lines of a file not decoded whole, one at a time.
class LineDecoder final {
public:
    explicit LineDecoder(const Decoding& decoding);
    ~LineDecoder();
    LineDecoder(const LineDecoder&) = delete;
    LineDecoder& operator=(const LineDecoder&) = delete;

    struct Result {
        bool same = true;     // the text is the bytes themselves; text was left alone
        bool damaged = false; // bytes the encoding cannot decode became U+FFFD
    };
    // The line's bytes as UTF-8, into text unless they are that already.
    Result decode(std::string_view raw, std::string& text);

private:
    Encoding m_encoding;
    std::unique_ptr<Iconv> m_cv;
    std::vector<std::size_t> m_replacedAt;
};

// Whether a file in the encoding is written whole through iconv: its line ends are no single
// bytes (UTF-16, UTF-32), so no line can be kept as its bytes.
bool encodedWhole(Encoding encoding, const std::string& name);

// UTF-8 text in the encoding (name: a Named encoding's). Throws Error when a character has no
// form in it.
std::string encodeText(std::string_view utf8, Encoding encoding, const std::string& name);

// Throws Error naming the file and its first damaged line (from 1) when writing it back would
// lose bytes: a file decoded whole is written from its texts, in which the bytes it could not
// decode are U+FFFD now. Other files keep a damaged line's bytes, so they pass.
void requireLosslessRewrite(const std::filesystem::path& path, Encoding encoding, const std::string& name,
                            const std::vector<std::size_t>& damagedLines);

} // namespace tw
