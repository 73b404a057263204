#include "common/text_file.h"

#include "common/errors.h"
#include "common/file_replace.h"
#include "common/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <limits>
#include <memory>
#include <system_error>

namespace tw {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

class Iconv final {
public:
    // unit: the width in bytes of the source encoding's code unit (2 for UTF-16, 4 for UTF-32),
    // so that a bad sequence is skipped a whole unit at a time and the text stays in step.
    Iconv(const char* to, const char* from, std::size_t unit = 1) : m_cd(iconv_open(to, from)), m_unit(unit) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw Error(std::string("no converter from ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts in; a sequence with no form becomes one `bad` (or fails when bad is empty), whose
    // place in out goes into replacedAt.
    bool convert(std::string_view in, std::string& out, std::string_view bad,
                 std::vector<std::size_t>* replacedAt = nullptr) {
        out.clear();
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            const std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG)
                    continue;
                if (bad.empty())
                    return false;
                if (replacedAt)
                    replacedAt->push_back(out.size());
                out.append(bad);
                // EILSEQ or a sequence cut short: skip one unit, or what is left of one.
                const std::size_t skip = std::min(m_unit, srcLeft);
                src += skip, srcLeft -= skip;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        return true;
    }

private:
    iconv_t m_cd;
    std::size_t m_unit;
};

std::string readBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw Error(path.string() + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path.string() + ": cannot open: " + std::strerror(errno));
    std::string bytes;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    } else if (size < 0) { // not seekable (a pipe): read it as a stream
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad())
        throw Error(path.string() + ": cannot read: " + std::strerror(errno));
    return bytes;
}

// Byte sequences that are no GB18030 character: its one-, two- and four-byte forms by their
// byte ranges.
std::size_t gb18030Invalid(std::string_view s) {
    auto at = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    std::size_t bad = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            ++i;
        } else if (lead(b) && i + 1 < s.size() && at(i + 1) >= 0x40 && at(i + 1) != 0x7F &&
                   at(i + 1) != 0xFF) {
            i += 2;
        } else if (lead(b) && i + 3 < s.size() && digit(at(i + 1)) && lead(at(i + 2)) && digit(at(i + 3))) {
            i += 4;
        } else {
            ++bad, ++i;
        }
    }
    return bad;
}

// UTF-8 unless the bytes read better as GB18030. A few damaged bytes in UTF-8 text do not make
// it GB18030: GBK text forms a valid multibyte UTF-8 character only now and then (about one in
// ten of its characters, each of the others leaving invalid bytes), so two of them for each
// invalid byte, or a GB18030 reading no better, mean UTF-8. Plain ASCII reads the same in both;
// it is the system's code page, GB18030, that new text goes in, unless a byte order mark says
// UTF-8.
Encoding guessEncoding(std::string_view body, bool bom) {
    const Utf8Counts utf8 = countUtf8(body);
    if (utf8.invalid == 0 && utf8.multibyte == 0)
        return bom ? Encoding::Utf8 : Encoding::Gb18030;
    if (utf8.invalid == 0 || utf8.multibyte >= 2 * utf8.invalid)
        return Encoding::Utf8;
    return gb18030Invalid(body) >= utf8.invalid ? Encoding::Utf8 : Encoding::Gb18030;
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The two encodings the automatic choice knows keep their own handling when named.
Encoding encodingNamed(const std::string& name) {
    const std::string n = upperAscii(name);
    if (n == "UTF-8" || n == "UTF8")
        return Encoding::Utf8;
    if (n == "GB18030")
        return Encoding::Gb18030;
    return Encoding::Named;
}

// Whether line ends are the bytes CR and LF in the encoding, so that lines can be cut before
// decoding and an untouched line kept byte for byte; not so in UTF-16 or UTF-32.
bool asciiLineEnds(const std::string& name) {
    Iconv cv(name.c_str(), "UTF-8");
    std::string out;
    return cv.convert("A\r\n", out, {}) && out == "A\r\n";
}

// How an encoding writes its code units, from how iconv writes "A": 2 or 4 bytes wide (UTF-16,
// UCS-2, UTF-32), in which byte order, and whether it puts a byte-order mark of its own first
// ("UTF-16", "UTF-32"), which then says the order as it reads; a width of 1 for the others.
struct Units {
    std::size_t width = 1;
    bool bigEndian = false;
    bool markDecides = false;
};

std::string_view byteOrderMark(std::size_t width, bool bigEndian) {
    if (width == 4)
        return bigEndian ? std::string_view("\0\0\xFE\xFF", 4) : std::string_view("\xFF\xFE\0\0", 4);
    return bigEndian ? "\xFE\xFF" : "\xFF\xFE";
}

Units unitsOf(const std::string& name) {
    Iconv cv(name.c_str(), "UTF-8");
    std::string a;
    if (!cv.convert("A", a, {}))
        return {};
    for (const std::size_t width : {std::size_t{4}, std::size_t{2}})
        for (const bool big : {false, true})
            if (a.size() == 2 * width && a.substr(0, width) == byteOrderMark(width, big))
                return Units{width, a[width] == '\0', true};
    if (a.size() == 2 || a.size() == 4)
        return Units{a.size(), a[0] == '\0', false};
    return {};
}

// A file in 2- or 4-byte units: takes its byte-order mark off the body, and names the byte order
// for an encoding whose mark says it, so that a rewrite keeps both. Without a mark such text is
// big-endian. A mark of the other byte order than the one named is an error: the file would read
// as nonsense.
void takeByteOrderMark(TextLines& f, const Units& units, std::string_view& body) {
    const std::string_view le = byteOrderMark(units.width, false);
    const std::string_view be = byteOrderMark(units.width, true);
    const bool markLe = body.substr(0, le.size()) == le;
    const bool markBe = body.substr(0, be.size()) == be;
    if (units.markDecides) {
        f.encodingName = std::string(units.width == 4 ? "UTF-32" : "UTF-16") + (markLe ? "LE" : "BE");
    } else if ((markLe || markBe) && markBe != units.bigEndian) {
        throw Error(f.path.string() + ": the file begins with a " + (markBe ? "big" : "little") +
                    "-endian byte-order mark, but " + quoteForMessage(f.encodingName) + " is " +
                    (units.bigEndian ? "big" : "little") + "-endian");
    }
    f.bom = markLe || markBe;
    body.remove_prefix(f.bom ? le.size() : 0);
}

const char* iconvName(Encoding encoding, const std::string& name) {
    return encoding == Encoding::Named ? name.c_str() : "GB18030";
}

std::string_view dominantEnd(const TextFile& f) {
    for (const auto& l : f.lines)
        if (!l.end().empty())
            return l.end();
    return lineEnd("\r\n");
}

// The end of the line starting a body[j], one of "\r\n", "\r", "\n" or "" at the body's end.
std::string_view endAt(std::string_view body, std::size_t j) {
    if (j >= body.size())
        return lineEnd("");
    return body[j] == '\r' && j + 1 < body.size() && body[j + 1] == '\n' ? lineEnd("\r\n")
                                                                         : lineEnd(body.substr(j, 1));
}

} // namespace

std::string_view lineEnd(std::string_view end) {
    static constexpr std::string_view kEnds[] = {"\r\n", "\r", "\n"};
    for (std::string_view e : kEnds)
        if (end == e)
            return e;
    return {};
}

void TextFile::appendLine(std::string text) {
    const std::string_view end = dominantEnd(*this);
    if (!lines.empty() && lines.back().end().empty())
        lines.back().setEnd(end); // the old last line now needs an end
    lines.emplace_back(std::move(text), end);
}

std::string toUtf8(std::string_view bytes, Encoding from) {
    if (from == Encoding::Utf8)
        return std::string(bytes);
    Iconv cv("UTF-8", "GB18030");
    std::string out;
    cv.convert(bytes, out, "\xEF\xBF\xBD");
    return out;
}

std::string fromUtf8(std::string_view utf8, Encoding to) {
    if (to == Encoding::Utf8)
        return std::string(utf8);
    Iconv cv("GB18030", "UTF-8");
    std::string out;
    if (!cv.convert(utf8, out, {}))
        throw Error("text cannot be written in GB18030: " + quoteForMessage(utf8));
    return out;
}

const char* encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Gb18030:
        return "GB18030";
    case Encoding::Named:
        break;
    }
    return "the encoding named";
}

bool canEncode(std::string_view utf8, Encoding to) {
    if (!isValidUtf8(utf8))
        return false;
    // A named encoding is checked as the file is written, which replaces it only when whole.
    if (to != Encoding::Gb18030 ||
        std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        return true;
    std::string out;
    return Iconv("GB18030", "UTF-8").convert(utf8, out, {});
}

bool knownEncoding(const std::string& name) {
    if (name.empty())
        return true;
    for (const auto& [to, from] : {std::pair{"UTF-8", name.c_str()}, std::pair{name.c_str(), "UTF-8"}}) {
        const iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return false;
        iconv_close(cd);
    }
    return true;
}

namespace {

constexpr std::string_view kLineEnds[] = {"", "\r\n", "\r", "\n"};

std::uint32_t lineSize(std::size_t n, const std::filesystem::path& path) {
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw Error(path.string() + ": a line is longer than 4 GiB");
    return static_cast<std::uint32_t>(n);
}

// Lines cut from text already decoded to UTF-8 (UTF-16, UTF-32): a rewrite encodes the whole file.
// replacedAt: where in the text bytes that could not be decoded became U+FFFD, in order.
template <class Emit>
void splitDecoded(TextLines& f, std::string utf8, const std::vector<std::size_t>& replacedAt, Emit& emit) {
    f.decoded = std::make_shared<const std::string>(std::move(utf8));
    const std::string_view all = *f.decoded;
    auto bad = replacedAt.begin();
    std::size_t i = 0;
    for (std::size_t n = 1; i < all.size(); ++n) {
        std::size_t j = i;
        while (j < all.size() && all[j] != '\r' && all[j] != '\n')
            ++j;
        LineSpan line;
        line.rawAt = i;
        line.rawSize = lineSize(j - i, f.path);
        const std::string_view end = endAt(all, j);
        line.end = TextLines::endCode(end);
        if (bad != replacedAt.end() && *bad < j) {
            f.damagedLines.push_back(n);
            while (bad != replacedAt.end() && *bad < j)
                ++bad;
        }
        i = j + end.size();
        emit(line, std::string_view());
    }
}

// Reads the bytes into f's encoding and buffers, and hands each line to emit(span, text): text is
// the line's text as read where decoding changed its bytes, else empty and the span not decoded.
template <class Emit>
void cutLines(TextLines& f, std::string bytes, const std::string& encoding, Emit&& emit) {
    if (!knownEncoding(encoding))
        throw Error(f.path.string() + ": the encoding \"" + quoteForMessage(encoding) +
                    "\" is not known to iconv");
    f.bytes = std::make_shared<const std::string>(std::move(bytes));
    const std::string_view all = *f.bytes;
    std::string_view body = all;
    const Encoding named = encoding.empty() ? Encoding::Utf8 : encodingNamed(encoding);
    if (named != Encoding::Named && body.substr(0, kBom.size()) == kBom) {
        f.bom = true;
        body.remove_prefix(kBom.size());
    }
    f.encoding = encoding.empty() ? guessEncoding(body, f.bom) : named;
    if (f.encoding == Encoding::Named) {
        f.encodingName = encoding;
        const Units units = unitsOf(encoding);
        if (units.width > 1 || !asciiLineEnds(encoding)) {
            if (units.width > 1)
                takeByteOrderMark(f, units, body);
            Iconv whole("UTF-8", f.encodingName.c_str(), units.width);
            std::string utf8;
            std::vector<std::size_t> replacedAt;
            whole.convert(body, utf8, "\xEF\xBF\xBD", &replacedAt);
            f.bytes.reset();
            splitDecoded(f, std::move(utf8), replacedAt, emit);
            return;
        }
    }
    std::unique_ptr<Iconv> cv;
    if (f.encoding != Encoding::Utf8)
        cv = std::make_unique<Iconv>("UTF-8", iconvName(f.encoding, f.encodingName));

    std::string text;
    std::vector<std::size_t> replacedAt;
    std::size_t i = static_cast<std::size_t>(body.data() - all.data());
    for (std::size_t n = 1; i < all.size(); ++n) {
        std::size_t j = i;
        while (j < all.size() && all[j] != '\r' && all[j] != '\n')
            ++j;
        LineSpan line;
        const std::string_view raw = all.substr(i, j - i);
        line.rawAt = i;
        line.rawSize = lineSize(raw.size(), f.path);
        const std::string_view end = endAt(all, j);
        line.end = TextLines::endCode(end);
        // ASCII reads the same in GB18030: only lines with other bytes go through iconv. A named
        // encoding may not keep ASCII as it is (ISO-2022-JP), so all its lines do.
        const bool ascii = f.encoding != Encoding::Named && std::all_of(raw.begin(), raw.end(), [](char ch) {
                               return static_cast<unsigned char>(ch) < 0x80;
                           });
        replacedAt.clear();
        bool same = true;
        if (ascii) {
        } else if (cv) {
            cv->convert(raw, text, "\xEF\xBF\xBD", &replacedAt);
            same = text == raw;
        } else if (!isValidUtf8(raw)) {
            text = replaceInvalidUtf8(raw), replacedAt.push_back(0);
            same = text == raw;
        }
        if (!replacedAt.empty())
            f.damagedLines.push_back(n);
        line.decodedText = !same;
        i = j + end.size();
        emit(line, same ? std::string_view() : std::string_view(text));
    }
}

std::size_t lineCount(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

TextLines linesFromBuffer(std::string bytes, const std::filesystem::path& path, const std::string& encoding) {
    TextLines f;
    f.path = path;
    auto spans = std::make_shared<std::vector<LineSpan>>();
    spans->reserve(lineCount(bytes));
    // Lines whose text as read differs from their bytes keep it in one buffer.
    std::string decoded;
    std::vector<DecodedAt> decodedAt;
    cutLines(f, std::move(bytes), encoding, [&](const LineSpan& line, std::string_view text) {
        if (line.decodedText) {
            decodedAt.push_back({line.rawAt, decoded.size(), lineSize(text.size(), path)});
            decoded += text;
        }
        spans->push_back(line);
    });
    f.spans = std::move(spans);
    if (!decodedAt.empty()) {
        f.decoded = std::make_shared<const std::string>(std::move(decoded));
        f.decodedAt = std::make_shared<const std::vector<DecodedAt>>(std::move(decodedAt));
    }
    return f;
}

// The lines with a text of their own each, views into the same buffers; no spans kept.
TextFile textFileFromBuffer(std::string bytes, const std::filesystem::path& path,
                            const std::string& encoding) {
    TextLines read;
    read.path = path;
    TextFile f;
    f.lines.reserve(lineCount(bytes));
    std::string decoded;
    std::vector<DecodedAt> decodedAt;
    cutLines(read, std::move(bytes), encoding, [&](const LineSpan& line, std::string_view text) {
        const std::string_view raw = read.raw(line);
        if (line.decodedText) {
            decodedAt.push_back({line.rawAt, decoded.size(), lineSize(text.size(), path)});
            decoded += text;
            f.lines.emplace_back(std::string(text), TextLines::end(line), raw, true);
        } else {
            f.lines.emplace_back(std::string(raw), TextLines::end(line), raw);
        }
    });
    if (!decodedAt.empty()) {
        read.decoded = std::make_shared<const std::string>(std::move(decoded));
        f.decodedAt = std::make_shared<const std::vector<DecodedAt>>(std::move(decodedAt));
    }
    f.path = path;
    f.encoding = read.encoding;
    f.encodingName = std::move(read.encodingName);
    f.bom = read.bom;
    f.damagedLines = std::move(read.damagedLines);
    f.bytes = std::move(read.bytes);
    f.decoded = std::move(read.decoded);
    return f;
}

} // namespace

TextLine::TextLine(std::string t, std::string_view end, std::string_view raw, bool decoded)
    // A line's bytes as read were measured against 4 GiB when the file was cut into lines.
    : text(std::move(t)), m_raw(raw.data()), m_rawSize(static_cast<std::uint32_t>(raw.size())),
      m_end(TextLines::endCode(end)), m_decoded(decoded) {}

std::string_view TextLine::end() const noexcept {
    return kLineEnds[m_end & 3u];
}

void TextLine::setEnd(std::string_view end) {
    m_end = TextLines::endCode(end);
}

std::string_view TextFile::original(const TextLine& line) const {
    if (!line.decoded())
        return line.raw();
    const auto rawAt = static_cast<std::uint64_t>(line.raw().data() - bytes->data());
    const auto it = std::lower_bound(decodedAt->begin(), decodedAt->end(), rawAt,
                                     [](const DecodedAt& d, std::uint64_t at) { return d.rawAt < at; });
    return std::string_view(*decoded).substr(it->at, it->size);
}

std::string_view TextLines::raw(const LineSpan& s) const {
    if (s.rawSize == 0)
        return {};
    return std::string_view(bytes ? *bytes : *decoded).substr(s.rawAt, s.rawSize);
}

std::string_view TextLines::text(const LineSpan& s) const {
    if (!s.decodedText)
        return raw(s);
    const auto it = std::lower_bound(decodedAt->begin(), decodedAt->end(), s.rawAt,
                                     [](const DecodedAt& d, std::uint64_t at) { return d.rawAt < at; });
    return std::string_view(*decoded).substr(it->at, it->size);
}

std::string_view TextLines::end(const LineSpan& s) {
    return kLineEnds[s.end & 3u];
}

std::uint8_t TextLines::endCode(std::string_view end) {
    for (std::uint8_t k = 1; k < 4; ++k)
        if (end == kLineEnds[k])
            return k;
    return 0;
}

TextLines readTextLines(const std::filesystem::path& path, const std::string& encoding) {
    return linesFromBuffer(readBytes(path), path, encoding);
}

TextLines textLinesFromBytes(std::string_view bytes, const std::filesystem::path& path,
                             const std::string& encoding) {
    return linesFromBuffer(std::string(bytes), path, encoding);
}

TextFile readTextFile(const std::filesystem::path& path, const std::string& encoding) {
    return textFileFromBuffer(readBytes(path), path, encoding);
}

TextFile textFromBytes(std::string_view bytes, const std::filesystem::path& path,
                       const std::string& encoding) {
    return textFileFromBuffer(std::string(bytes), path, encoding);
}

namespace {

std::string damagedWarning(const std::vector<std::size_t>& lines, Encoding encoding,
                           const std::string& encodingName) {
    if (lines.empty())
        return {};
    constexpr std::size_t kNamed = 10;
    const std::size_t n = lines.size();
    const std::string name = encoding == Encoding::Utf8      ? "UTF-8"
                             : encoding == Encoding::Gb18030 ? "GB18030"
                                                             : encodingName;
    std::string out =
        "bytes that are not " + name + " replaced by \"\xEF\xBF\xBD\" on line" + (n == 1 ? " " : "s ");
    for (std::size_t i = 0; i < std::min(n, kNamed); ++i)
        out += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    if (n > kNamed)
        out += " and " + std::to_string(n - kNamed) + " more";
    return out;
}

std::string encodeNamed(std::string_view utf8, const std::string& name) {
    Iconv cv(name.c_str(), "UTF-8");
    std::string out;
    if (!cv.convert(utf8, out, {}))
        throw Error("text cannot be written in " + name + ": " + quoteForMessage(utf8));
    return out;
}

bool encodedWhole(Encoding encoding, const std::string& name) {
    return encoding == Encoding::Named && !asciiLineEnds(name);
}

void requireLossless(const std::filesystem::path& path, Encoding encoding, const std::string& name,
                     const std::vector<std::size_t>& damaged) {
    if (damaged.empty() || !encodedWhole(encoding, name))
        return;
    throw Error(
        path.string() + ", line " + std::to_string(damaged.front()) + ": bytes that are not " + name +
        " were read as \"\xEF\xBF\xBD\" and cannot be written back as they were; nothing was written");
}

} // namespace

void requireLosslessRewrite(const TextFile& file) {
    requireLossless(file.path, file.encoding, file.encodingName, file.damagedLines);
}

void requireLosslessRewrite(const TextLines& file) {
    requireLossless(file.path, file.encoding, file.encodingName, file.damagedLines);
}

std::string damagedLinesWarning(const TextFile& file) {
    return damagedWarning(file.damagedLines, file.encoding, file.encodingName);
}

std::string damagedLinesWarning(const TextLines& file) {
    return damagedWarning(file.damagedLines, file.encoding, file.encodingName);
}

TextWriter::TextWriter(Encoding encoding, std::string encodingName, bool bom)
    : m_encoding(encoding), m_name(std::move(encodingName)), m_bom(bom),
      m_whole(encodedWhole(encoding, m_name)) {
    if (m_bom && !m_whole)
        m_out.append(kBom);
}

void TextWriter::keep(std::string_view raw, std::string_view text, std::string_view end) {
    if (m_whole)
        m_out.append(text);
    else
        m_out.append(raw);
    m_out.append(end);
}

void TextWriter::reserve(std::size_t bytes) {
    m_out.reserve(bytes);
}

void TextWriter::add(std::string_view text, std::string_view end) {
    // ASCII is the same bytes in GB18030; a named encoding may not keep it (ISO-2022-JP).
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (m_whole || m_encoding == Encoding::Utf8 || (ascii && m_encoding == Encoding::Gb18030))
        m_out.append(text);
    else if (m_encoding == Encoding::Named)
        m_out.append(encodeNamed(text, m_name));
    else
        m_out.append(fromUtf8(text, m_encoding));
    m_out.append(end);
}

void TextWriter::replace(const std::filesystem::path& target) {
    if (!m_whole) {
        replaceFile(target, m_out);
        return;
    }
    std::string bytes;
    if (m_bom) // the byte-order mark in the file's byte order
        bytes.append(encodeNamed("\xEF\xBB\xBF", m_name));
    bytes.append(encodeNamed(m_out, m_name));
    std::string().swap(m_out);
    replaceFile(target, bytes);
}

void writeTextFile(const TextFile& f) {
    writeTextFile(f, f.path);
}

void writeTextFile(const TextFile& f, const std::filesystem::path& to) {
    requireLosslessRewrite(f);
    TextWriter out(f.encoding, f.encodingName, f.bom);
    std::size_t size = 0;
    for (const auto& l : f.lines)
        size += std::max(l.raw().size(), l.text.size()) + l.end().size();
    out.reserve(size + size / 16);
    for (const auto& l : f.lines) {
        if (l.text == f.original(l) && !(l.raw().empty() && !l.text.empty()))
            out.keep(l.raw(), l.text, l.end());
        else
            out.add(l.text, l.end());
    }
    out.replace(to);
}

} // namespace tw
