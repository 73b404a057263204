#include "common/text_file.h"

#include "common/errors.h"
#include "common/file_replace.h"
#include "common/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <memory>
#include <optional>
#include <system_error>

namespace tw {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

class Iconv final {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw Error(std::string("no converter from ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts in; a byte sequence with no form becomes `bad` (or fails when bad is empty), and
    // is counted in replaced.
    bool convert(std::string_view in, std::string& out, std::string_view bad,
                 std::size_t* replaced = nullptr) {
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
                out.append(bad);
                if (replaced)
                    ++*replaced;
                ++src, --srcLeft; // EILSEQ or a sequence cut short: skip one byte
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

// A UTF-16 or UTF-32 file: its byte-order mark and the name of its byte order, so that a rewrite
// keeps both. Without a mark iconv reads big-endian.
struct UnicodeForm {
    std::string_view mark;
    std::string name;
};

std::optional<UnicodeForm> unicodeForm(const std::string& name, std::string_view body) {
    const std::string n = upperAscii(name);
    if (n != "UTF-16" && n != "UTF-32" && n != "UTF16" && n != "UTF32")
        return std::nullopt;
    const bool wide = n.find("32") != std::string::npos;
    const std::string_view le = wide ? std::string_view("\xFF\xFE\0\0", 4) : "\xFF\xFE";
    const std::string_view be = wide ? std::string_view("\0\0\xFE\xFF", 4) : "\xFE\xFF";
    const std::string base = wide ? "UTF-32" : "UTF-16";
    if (body.substr(0, le.size()) == le)
        return UnicodeForm{le, base + "LE"};
    if (body.substr(0, be.size()) == be)
        return UnicodeForm{be, base + "BE"};
    return UnicodeForm{{}, base + "BE"};
}

const char* iconvName(const TextFile& f) {
    return f.encoding == Encoding::Named ? f.encodingName.c_str() : "GB18030";
}

std::string dominantEnd(const TextFile& f) {
    for (const auto& l : f.lines)
        if (!l.end.empty())
            return l.end;
    return "\r\n";
}

} // namespace

void TextFile::appendLine(std::string text) {
    std::string end = dominantEnd(*this);
    if (!lines.empty() && lines.back().end.empty())
        lines.back().end = end; // the old last line now needs an end
    lines.push_back({std::move(text), std::move(end), {}, {}});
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

TextFile readTextFile(const std::filesystem::path& path, const std::string& encoding) {
    return textFromBytes(readBytes(path), path, encoding);
}

namespace {

// Lines cut from text already decoded to UTF-8 (UTF-16, UTF-32): a rewrite encodes the whole file.
void splitDecoded(TextFile& f, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t j = i;
        while (j < utf8.size() && utf8[j] != '\r' && utf8[j] != '\n')
            ++j;
        TextLine line;
        line.text.assign(utf8.substr(i, j - i));
        if (j < utf8.size())
            line.end = utf8[j] == '\r' && j + 1 < utf8.size() && utf8[j + 1] == '\n'
                           ? "\r\n"
                           : std::string(1, utf8[j]);
        if (line.text.find("\xEF\xBF\xBD") != std::string::npos)
            f.damagedLines.push_back(f.lines.size() + 1);
        line.raw = line.text;
        line.original = line.text;
        i = j + line.end.size();
        f.lines.push_back(std::move(line));
    }
}

} // namespace

TextFile textFromBytes(std::string_view bytes, const std::filesystem::path& path,
                       const std::string& encoding) {
    if (!knownEncoding(encoding))
        throw Error(path.string() + ": the encoding \"" + quoteForMessage(encoding) +
                    "\" is not known to iconv");
    TextFile f;
    f.path = path;
    std::string_view body = bytes;
    const Encoding named = encoding.empty() ? Encoding::Utf8 : encodingNamed(encoding);
    if (named != Encoding::Named && body.substr(0, kBom.size()) == kBom) {
        f.bom = true;
        body.remove_prefix(kBom.size());
    }
    f.encoding = encoding.empty() ? guessEncoding(body, f.bom) : named;
    if (f.encoding == Encoding::Named) {
        f.encodingName = encoding;
        if (!asciiLineEnds(encoding)) {
            const auto form = unicodeForm(encoding, body);
            if (form) {
                f.encodingName = form->name;
                f.bom = !form->mark.empty();
                body.remove_prefix(form->mark.size());
            }
            Iconv whole("UTF-8", f.encodingName.c_str());
            std::string utf8;
            whole.convert(body, utf8, "\xEF\xBF\xBD");
            splitDecoded(f, utf8);
            return f;
        }
    }
    std::unique_ptr<Iconv> cv;
    if (f.encoding != Encoding::Utf8)
        cv = std::make_unique<Iconv>("UTF-8", iconvName(f));

    f.lines.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) + 1);
    std::size_t i = 0;
    while (i < body.size()) {
        std::size_t j = i;
        while (j < body.size() && body[j] != '\r' && body[j] != '\n')
            ++j;
        TextLine line;
        line.raw.assign(body.substr(i, j - i));
        if (j < body.size()) {
            const bool crlf = body[j] == '\r' && j + 1 < body.size() && body[j + 1] == '\n';
            line.end = crlf ? "\r\n" : std::string(1, body[j]);
        }
        // ASCII reads the same in GB18030: only lines with other bytes go through iconv. A named
        // encoding may not keep ASCII as it is (ISO-2022-JP), so all its lines do.
        const bool ascii = f.encoding != Encoding::Named &&
                           std::all_of(line.raw.begin(), line.raw.end(),
                                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
        std::size_t replaced = 0;
        if (ascii)
            line.text = line.raw;
        else if (cv)
            cv->convert(line.raw, line.text, "\xEF\xBF\xBD", &replaced);
        else if (!isValidUtf8(line.raw))
            line.text = replaceInvalidUtf8(line.raw), replaced = 1;
        else
            line.text = line.raw;
        if (replaced > 0)
            f.damagedLines.push_back(f.lines.size() + 1);
        line.original = line.text;
        i = j + line.end.size();
        f.lines.push_back(std::move(line));
    }
    return f;
}

std::string damagedLinesWarning(const TextFile& file) {
    if (file.damagedLines.empty())
        return {};
    constexpr std::size_t kNamed = 10;
    const std::size_t n = file.damagedLines.size();
    const std::string name = file.encoding == Encoding::Utf8      ? "UTF-8"
                             : file.encoding == Encoding::Gb18030 ? "GB18030"
                                                                  : file.encodingName;
    std::string out =
        "bytes that are not " + name + " replaced by \"\xEF\xBF\xBD\" on line" + (n == 1 ? " " : "s ");
    for (std::size_t i = 0; i < std::min(n, kNamed); ++i)
        out += (i == 0 ? "" : ", ") + std::to_string(file.damagedLines[i]);
    if (n > kNamed)
        out += " and " + std::to_string(n - kNamed) + " more";
    return out;
}

namespace {

std::string encodeNamed(std::string_view utf8, const std::string& name) {
    Iconv cv(name.c_str(), "UTF-8");
    std::string out;
    if (!cv.convert(utf8, out, {}))
        throw Error("text cannot be written in " + name + ": " + quoteForMessage(utf8));
    return out;
}

std::string encodeLine(const std::string& utf8, const TextFile& f) {
    return f.encoding == Encoding::Named ? encodeNamed(utf8, f.encodingName) : fromUtf8(utf8, f.encoding);
}

} // namespace

void writeTextFile(const TextFile& f) {
    std::string bytes;
    if (f.encoding == Encoding::Named && !asciiLineEnds(f.encodingName)) {
        std::string utf8;
        for (const auto& l : f.lines)
            utf8 += l.text + l.end;
        if (f.bom) // the byte-order mark in the file's byte order
            bytes.append(encodeNamed("\xEF\xBB\xBF", f.encodingName));
        bytes.append(encodeNamed(utf8, f.encodingName));
        replaceFile(f.path, bytes);
        return;
    }
    if (f.bom)
        bytes.append(kBom);
    for (const auto& l : f.lines) {
        if (l.text == l.original && !(l.raw.empty() && !l.text.empty()))
            bytes.append(l.raw);
        else
            bytes.append(encodeLine(l.text, f));
        bytes.append(l.end);
    }
    replaceFile(f.path, bytes);
}

} // namespace tw
