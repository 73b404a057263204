#pragma once
// Text files as netlists come from Windows machines: UTF-8 or GB18030 (GBK's superset), or an
// encoding the user names; lines ending at CR LF, CR or LF. A file rewritten in place keeps its
// encoding, line ends and every byte of the lines nobody changed.

#include "common/file_replace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// Named: an encoding iconv knows by the name in TextFile::encodingName ("CP1251", "Big5").
enum class Encoding { Utf8, Gb18030, Named };

struct TextLine {
    std::string text;     // the line as UTF-8, without its end; edit this
    std::string end;      // "\r\n", "\r", "\n", or "" for a last line without one
    std::string raw;      // the bytes as read (empty for an added line)
    std::string original; // text as read, to tell an edited line from an untouched one
};

struct TextFile {
    std::filesystem::path path;
    Encoding encoding = Encoding::Utf8;
    std::string encodingName; // the name given for a Named encoding
    bool bom = false;
    std::vector<TextLine> lines;
    // Lines (from 1) where bytes the encoding cannot decode became U+FFFD.
    std::vector<std::size_t> damagedLines;

    // Appends a line ending as the file's lines do (CR LF for a file without lines).
    void appendLine(std::string text);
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

// The warning a run gives for the file's damaged lines, naming the first of them; "" for none.
std::string damagedLinesWarning(const TextFile& file);

// Writes the lines back to file.path: untouched lines byte for byte, edited ones in the file's
// encoding. The file is replaced only when the new one has been written whole.
void writeTextFile(const TextFile& file);

// "UTF-8", "GB18030".
const char* encodingName(Encoding encoding);
// Whether the text is UTF-8 with a form in the encoding, so a file in it can take it as a line.
bool canEncode(std::string_view utf8, Encoding to);

std::string toUtf8(std::string_view bytes, Encoding from);
std::string fromUtf8(std::string_view utf8, Encoding to); // throws Error when a character has no form

} // namespace tw
