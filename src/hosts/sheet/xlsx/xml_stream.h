#pragma once
// XML written straight into a buffer that is handed on in chunks: escaping and numbers formatted
// by hand, as a sheet of a million cells would spend its time in printf otherwise.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tw::sheet {

class XmlStream final {
public:
    // sink takes each full chunk; what is left goes with flush().
    explicit XmlStream(std::function<void(std::string_view)> sink, std::size_t chunk = 64 * 1024)
        : m_sink(std::move(sink)), m_chunk(chunk) {
        m_buf.reserve(chunk + 4096);
    }

    XmlStream& raw(std::string_view s) {
        m_buf.append(s);
        maybeFlush();
        return *this;
    }
    XmlStream& raw(char c) {
        m_buf.push_back(c);
        return *this;
    }
    // Element text: &, < and > escaped.
    XmlStream& text(std::string_view s) {
        escape(s, false);
        return *this;
    }
    // An attribute's value, in double quotes: the quote escaped too.
    XmlStream& attr(std::string_view s) {
        escape(s, true);
        return *this;
    }
    XmlStream& number(std::uint64_t n) {
        char buf[24];
        char* end = buf + sizeof buf;
        char* p = end;
        do {
            *--p = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        m_buf.append(p, static_cast<std::size_t>(end - p));
        return *this;
    }
    // As printf's "%.16G" writes it, which is how workbooks have always stored numbers here.
    XmlStream& number(double x) {
        if (x == std::trunc(x) && std::fabs(x) < 1e15) {
            if (std::signbit(x))
                m_buf.push_back('-');
            return number(static_cast<std::uint64_t>(std::fabs(x)));
        }
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 16);
        for (char* p = buf; p != r.ptr; ++p)
            m_buf.push_back(*p == 'e' ? 'E' : *p);
        return *this;
    }
    // A cell's A1 address.
    XmlStream& cell(std::size_t row, std::size_t col) {
        char letters[4];
        int n = 0;
        for (std::size_t c = col; c > 0; c = (c - 1) / 26)
            letters[n++] = static_cast<char>('A' + (c - 1) % 26);
        while (n > 0)
            m_buf.push_back(letters[--n]);
        return number(static_cast<std::uint64_t>(row));
    }

    void flush() {
        if (!m_buf.empty())
            m_sink(m_buf);
        m_buf.clear();
    }
    void maybeFlush() {
        if (m_buf.size() >= m_chunk)
            flush();
    }

private:
    void escape(std::string_view s, bool quote) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            const char* rep = c == '&'            ? "&amp;"
                              : c == '<'          ? "&lt;"
                              : c == '>'          ? "&gt;"
                              : quote && c == '"' ? "&quot;"
                                                  : nullptr;
            if (!rep)
                continue;
            m_buf.append(s.data() + start, i - start);
            m_buf.append(rep);
            start = i + 1;
        }
        m_buf.append(s.data() + start, s.size() - start);
        maybeFlush();
    }

    std::function<void(std::string_view)> m_sink;
    std::size_t m_chunk;
    std::string m_buf;
};

} // namespace tw::sheet
