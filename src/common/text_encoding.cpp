#include "common/text_encoding.h"

#include "common/errors.h"
#include "common/utf8.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace tw {

// One iconv converter, closed when done.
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

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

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
void takeByteOrderMark(Decoding& d, const Units& units, std::string_view body,
                       const std::filesystem::path& path) {
    const std::string_view le = byteOrderMark(units.width, false);
    const std::string_view be = byteOrderMark(units.width, true);
    const bool markLe = body.substr(0, le.size()) == le;
    const bool markBe = body.substr(0, be.size()) == be;
    if (units.markDecides) {
        d.name = std::string(units.width == 4 ? "UTF-32" : "UTF-16") + (markLe ? "LE" : "BE");
    } else if ((markLe || markBe) && markBe != units.bigEndian) {
        throw Error(path.string() + ": the file begins with a " + (markBe ? "big" : "little") +
                    "-endian byte-order mark, but " + quoteForMessage(d.name) + " is " +
                    (units.bigEndian ? "big" : "little") + "-endian");
    }
    d.bom = markLe || markBe;
    d.bodyAt += d.bom ? le.size() : 0;
}

const char* iconvName(Encoding encoding, const std::string& name) {
    return encoding == Encoding::Named ? name.c_str() : "GB18030";
}

std::string encodeNamed(std::string_view utf8, const std::string& name) {
    Iconv cv(name.c_str(), "UTF-8");
    std::string out;
    if (!cv.convert(utf8, out, {}))
        throw Error("text cannot be written in " + name + ": " + quoteForMessage(utf8));
    return out;
}

} // namespace

std::string toUtf8(std::string_view bytes, Encoding from) {
    if (from == Encoding::Utf8)
        return std::string(bytes);
    Iconv cv("UTF-8", "GB18030");
    std::string out;
    cv.convert(bytes, out, kReplacement);
    return out;
}

std::string fromUtf8(std::string_view utf8, Encoding to) {
    if (to == Encoding::Utf8)
        return std::string(utf8);
    return encodeNamed(utf8, "GB18030");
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
    if (to != Encoding::Gb18030 || isAscii(utf8))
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

Decoding decodingOf(std::string_view bytes, const std::filesystem::path& path, const std::string& encoding) {
    if (!knownEncoding(encoding))
        throw Error(path.string() + ": the encoding \"" + quoteForMessage(encoding) +
                    "\" is not known to iconv");
    Decoding d;
    const Encoding named = encoding.empty() ? Encoding::Utf8 : encodingNamed(encoding);
    if (named != Encoding::Named && bytes.substr(0, kBom.size()) == kBom) {
        d.bom = true;
        d.bodyAt = kBom.size();
    }
    d.encoding = encoding.empty() ? guessEncoding(bytes.substr(d.bodyAt), d.bom) : named;
    if (d.encoding != Encoding::Named)
        return d;
    d.name = encoding;
    const Units units = unitsOf(encoding);
    d.unit = units.width;
    d.whole = units.width > 1 || !asciiLineEnds(encoding);
    if (units.width > 1)
        takeByteOrderMark(d, units, bytes, path);
    return d;
}

std::string decodeWhole(std::string_view body, const Decoding& decoding,
                        std::vector<std::size_t>& replacedAt) {
    Iconv whole("UTF-8", decoding.name.c_str(), decoding.unit);
    std::string utf8;
    whole.convert(body, utf8, kReplacement, &replacedAt);
    return utf8;
}

LineDecoder::LineDecoder(const Decoding& decoding) : m_encoding(decoding.encoding) {
    if (m_encoding != Encoding::Utf8)
        m_cv = std::make_unique<Iconv>("UTF-8", iconvName(m_encoding, decoding.name));
}

LineDecoder::~LineDecoder() = default;

LineDecoder::Result LineDecoder::decode(std::string_view raw, std::string& text) {
    // ASCII reads the same in GB18030: only lines with other bytes go through iconv. A named
    // encoding may not keep ASCII as it is (ISO-2022-JP), so all its lines do.
    if (m_encoding != Encoding::Named && isAscii(raw))
        return {};
    if (m_cv) {
        m_replacedAt.clear();
        m_cv->convert(raw, text, kReplacement, &m_replacedAt);
        return {text == raw, !m_replacedAt.empty()};
    }
    if (isValidUtf8(raw))
        return {};
    text = replaceInvalidUtf8(raw);
    return {text == raw, true};
}

bool encodedWhole(Encoding encoding, const std::string& name) {
    return encoding == Encoding::Named && !asciiLineEnds(name);
}

std::string encodeText(std::string_view utf8, Encoding encoding, const std::string& name) {
    if (encoding == Encoding::Named)
        return encodeNamed(utf8, name);
    return fromUtf8(utf8, encoding);
}

void requireLosslessRewrite(const std::filesystem::path& path, Encoding encoding, const std::string& name,
                            const std::vector<std::size_t>& damagedLines) {
    if (damagedLines.empty() || !encodedWhole(encoding, name))
        return;
    throw Error(
        path.string() + ", line " + std::to_string(damagedLines.front()) + ": bytes that are not " + name +
        " were read as \"\xEF\xBF\xBD\" and cannot be written back as they were; nothing was written");
}

} // namespace tw
