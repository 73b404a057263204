#include "common/text_lines.h"

#include "common/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace tw {
namespace {

constexpr std::string_view kLineEnds[] = {"", "\r\n", "\r", "\n"};

constexpr std::uint64_t kEndBits = 3, kDecodedBit = 4, kOwnSizeBit = 8;
constexpr unsigned kAtShift = 4;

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

// The end of the line at all[j] as LineSpan::end codes it: none at the end of the bytes.
std::uint8_t endAt(std::string_view all, std::size_t j) {
    if (j >= all.size())
        return 0;
    if (all[j] == '\r')
        return j + 1 < all.size() && all[j + 1] == '\n' ? 1 : 2;
    return 3;
}

std::uint32_t lineSize(std::size_t n, const std::filesystem::path& path) {
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw Error(path.string() + ": a line is longer than 4 GiB");
    return static_cast<std::uint32_t>(n);
}

// The line that starts at `at`, which moves on to the next one.
LineSpan cutLine(std::string_view all, std::size_t& at, const std::filesystem::path& path) {
    std::size_t j = at;
    while (j < all.size() && all[j] != '\r' && all[j] != '\n')
        ++j;
    LineSpan line;
    line.rawAt = at;
    line.rawSize = lineSize(j - at, path);
    line.end = endAt(all, j);
    at = j + kLineEnds[line.end].size();
    return line;
}

// Lines cut from text already decoded to UTF-8 (UTF-16, UTF-32): a rewrite encodes the whole file.
// replacedAt: where in the text bytes that could not be decoded became U+FFFD, in order.
void cutDecoded(TextLines& f, LineSpans& spans, std::string utf8,
                const std::vector<std::size_t>& replacedAt) {
    f.decoded = std::make_shared<const std::string>(std::move(utf8));
    const std::string_view all = *f.decoded;
    auto bad = replacedAt.begin();
    for (std::size_t i = 0, n = 1; i < all.size(); ++n) {
        const LineSpan line = cutLine(all, i, f.path);
        if (bad != replacedAt.end() && *bad < line.rawAt + line.rawSize) {
            f.damagedLines.push_back(n);
            while (bad != replacedAt.end() && *bad < line.rawAt + line.rawSize)
                ++bad;
        }
        spans.push_back(line);
    }
}

// Lines cut from the bytes, each decoded alone; those whose text as read differs from their bytes
// keep it in one buffer.
void cutBytes(TextLines& f, LineSpans& spans, const Decoding& decoding) {
    const std::string_view all = *f.bytes;
    LineDecoder decoder(decoding);
    std::string text, decoded;
    std::vector<DecodedAt> decodedAt;
    for (std::size_t i = decoding.bodyAt, n = 1; i < all.size(); ++n) {
        LineSpan line = cutLine(all, i, f.path);
        const LineDecoder::Result r = decoder.decode(all.substr(line.rawAt, line.rawSize), text);
        if (r.damaged)
            f.damagedLines.push_back(n);
        line.decodedText = !r.same;
        if (line.decodedText) {
            decodedAt.push_back({line.rawAt, decoded.size(), lineSize(text.size(), f.path)});
            decoded += text;
        }
        spans.push_back(line);
    }
    if (!decodedAt.empty()) {
        f.decoded = std::make_shared<const std::string>(std::move(decoded));
        f.decodedAt = std::make_shared<const std::vector<DecodedAt>>(std::move(decodedAt));
    }
}

TextLines linesFromBuffer(std::string bytes, const std::filesystem::path& path, const std::string& encoding) {
    TextLines f;
    f.path = path;
    const Decoding decoding = decodingOf(bytes, path, encoding);
    f.encoding = decoding.encoding;
    f.encodingName = decoding.name;
    f.bom = decoding.bom;
    auto spans = std::make_shared<LineSpans>();
    spans->reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    if (decoding.whole) {
        std::vector<std::size_t> replacedAt;
        std::string utf8 = decodeWhole(std::string_view(bytes).substr(decoding.bodyAt), decoding, replacedAt);
        std::string().swap(bytes);
        cutDecoded(f, *spans, std::move(utf8), replacedAt);
    } else {
        f.bytes = std::make_shared<const std::string>(std::move(bytes));
        cutBytes(f, *spans, decoding);
    }
    spans->trim();
    f.spans = std::move(spans);
    return f;
}

} // namespace

LineSpan LineSpans::operator[](std::size_t line) const {
    const std::uint64_t w = m_words[line];
    LineSpan s;
    s.rawAt = w >> kAtShift;
    s.end = static_cast<std::uint8_t>(w & kEndBits);
    s.decodedText = (w & kDecodedBit) != 0;
    if (w & kOwnSizeBit)
        s.rawSize = std::lower_bound(m_ownSizes.begin(), m_ownSizes.end(), line,
                                     [](const OwnSize& o, std::uint64_t l) { return o.line < l; })
                        ->size;
    else
        s.rawSize =
            static_cast<std::uint32_t>((m_words[line + 1] >> kAtShift) - s.rawAt - kLineEnds[s.end].size());
    return s;
}

void LineSpans::push_back(const LineSpan& s) {
    // Offsets of 2^60 bytes and more are no file's.
    const std::uint64_t word = s.rawAt << kAtShift | (s.decodedText ? kDecodedBit : 0) | (s.end & kEndBits);
    const std::uint64_t endAt = (s.rawAt + s.rawSize + kLineEnds[s.end & kEndBits].size()) << kAtShift;
    if (m_words.empty())
        m_words.push_back(word);
    else {
        // The last word says where the line before ends: its size is its own where this one starts
        // elsewhere.
        if (m_words.back() != word >> kAtShift << kAtShift) {
            const std::size_t before = m_words.size() - 2;
            m_words[before] |= kOwnSizeBit;
            m_ownSizes.push_back({before, m_lastSize});
        }
        m_words.back() = word;
    }
    m_words.push_back(endAt);
    m_lastSize = s.rawSize;
}

void LineSpans::trim() {
    if (m_words.capacity() > m_words.size() + m_words.size() / 4)
        m_words.shrink_to_fit();
    m_ownSizes.shrink_to_fit();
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

std::string damagedLinesWarning(const TextLines& file) {
    const std::vector<std::size_t>& lines = file.damagedLines;
    if (lines.empty())
        return {};
    constexpr std::size_t kNamed = 10;
    const std::size_t n = lines.size();
    const std::string name =
        file.encoding == Encoding::Named ? file.encodingName : encodingName(file.encoding);
    std::string out =
        "bytes that are not " + name + " replaced by \"\xEF\xBF\xBD\" on line" + (n == 1 ? " " : "s ");
    for (std::size_t i = 0; i < std::min(n, kNamed); ++i)
        out += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    if (n > kNamed)
        out += " and " + std::to_string(n - kNamed) + " more";
    return out;
}

} // namespace tw
