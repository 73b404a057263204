#include "common/text_file.h"

#include "common/errors.h"
#include "common/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <memory>
#include <system_error>
#include <unistd.h>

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

    // Converts in; a byte sequence with no form becomes `bad` (or fails when bad is empty).
    bool convert(std::string_view in, std::string& out, std::string_view bad) {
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
        throw Error("text cannot be written in GB18030: " + std::string(utf8));
    return out;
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
    f.encoding = encoding ? *encoding : (isValidUtf8(body) ? Encoding::Utf8 : Encoding::Gb18030);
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
        if (cv && !ascii)
            cv->convert(line.raw, line.text, "\xEF\xBF\xBD");
        else
            line.text = line.raw;
        line.original = line.text;
        i = j + line.end.size();
        f.lines.push_back(std::move(line));
    }
    return f;
}

void replaceFile(const std::filesystem::path& target, const std::string& bytes) {
    auto tmp = target;
    tmp += ".tallowin-tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw Error(target.string() + ": cannot write: " + std::strerror(errno));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp);
            throw Error(target.string() + ": cannot write: " + std::strerror(errno));
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::filesystem::remove(tmp);
        throw Error(target.string() + ": cannot replace: " + ec.message());
    }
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
