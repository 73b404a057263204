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
    return encoding == Encoding::Utf8 ? "UTF-8" : "GB18030";
}

bool canEncode(std::string_view utf8, Encoding to) {
    if (!isValidUtf8(utf8))
        return false;
    if (to == Encoding::Utf8 ||
        std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        return true;
    std::string out;
    return Iconv("GB18030", "UTF-8").convert(utf8, out, {});
}

TextFile readTextFile(const std::filesystem::path& path, std::optional<Encoding> encoding) {
    return textFromBytes(readBytes(path), path, encoding);
}

TextFile textFromBytes(std::string_view bytes, const std::filesystem::path& path,
                       std::optional<Encoding> encoding) {
    TextFile f;
    f.path = path;
    std::string_view body = bytes;
    if (body.substr(0, kBom.size()) == kBom) {
        f.bom = true;
        body.remove_prefix(kBom.size());
    }
    f.encoding = encoding ? *encoding : guessEncoding(body, f.bom);
    std::unique_ptr<Iconv> cv;
    if (f.encoding == Encoding::Gb18030)
        cv = std::make_unique<Iconv>("UTF-8", "GB18030");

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
        // ASCII reads the same in GB18030: only lines with other bytes go through iconv.
        const bool ascii = std::all_of(line.raw.begin(), line.raw.end(),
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
    std::string out = std::string(file.encoding == Encoding::Utf8 ? "bytes that are not UTF-8"
                                                                  : "bytes that are not GB18030") +
                      " replaced by \"\xEF\xBF\xBD\" on line" + (n == 1 ? " " : "s ");
    for (std::size_t i = 0; i < std::min(n, kNamed); ++i)
        out += (i == 0 ? "" : ", ") + std::to_string(file.damagedLines[i]);
    if (n > kNamed)
        out += " and " + std::to_string(n - kNamed) + " more";
    return out;
}

void writeTextFile(const TextFile& f) {
    std::string bytes;
    if (f.bom)
        bytes.append(kBom);
    for (const auto& l : f.lines) {
        if (l.text == l.original && !(l.raw.empty() && !l.text.empty()))
            bytes.append(l.raw);
        else
            bytes.append(fromUtf8(l.text, f.encoding));
        bytes.append(l.end);
    }
    replaceFile(f.path, bytes);
}

} // namespace tw
