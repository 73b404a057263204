#pragma once
// The line cursor both record readers share: counts lines, knows the file's name, says where a
// line cannot be read.

#include "common/blanks.h"
#include "common/errors.h"
#include "hosts/pads/design_records.h"
#include "hosts/pads/line_tokens.h"

#include <string>
#include <string_view>

namespace tw::pads {

class RecordReader {
public:
    explicit RecordReader(const LineStore& file) : m_file(file) {}

    bool atEnd() const noexcept { return m_next >= m_file.size(); }
    std::size_t next() const noexcept { return m_next; }
    std::string_view peek() const { return m_file.text(m_next); }
    // The next line, which must exist: the end of the file here cuts a record short.
    std::size_t take(std::string_view what) {
        if (atEnd())
            fail(m_file.size() == 0 ? 0 : m_file.size() - 1, "the file ends inside " + std::string(what));
        return m_next++;
    }
    void skip() { ++m_next; }
    // The first line, which must name a design of this kind; the cursor moves past it.
    FileHeader header(DesignKind kind) {
        const bool board = kind == DesignKind::Board;
        const char* what = board ? "PADS Layout" : "PADS Logic";
        if (atEnd())
            fail(0, std::string("the file is empty, not a ") + what + " design");
        const auto h = recogniseHeader(peek());
        if (!h || h->kind != kind)
            fail(0, std::string("not a ") + what + " ASCII file (the first line should begin \"" +
                        (board ? "!PADS-POWERPCB-V" : "*PADS-LOGIC-V") + "\")");
        skip();
        return *h;
    }
    std::string_view text(std::size_t line) const { return m_file.text(line); }

    [[noreturn]] void fail(std::size_t line, const std::string& why) const {
        const std::string text(line < m_file.size() ? m_file.text(line) : std::string_view());
        throw ParseError(m_file.path().filename().string(), line + 1, text, why);
    }

private:
    const LineStore& m_file;
    std::size_t m_next = 0;
};

// "*PART*       ITEMS" names the section PART; *REMARK* and *SIGNAL* are no sections.
inline std::optional<std::string> sectionName(std::string_view line) {
    if (line.size() < 3 || line.front() != '*')
        return std::nullopt;
    const auto close = line.find('*', 1);
    if (close == std::string_view::npos || close == 1)
        return std::nullopt;
    const std::string name(line.substr(1, close - 1));
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-'))
            return std::nullopt;
    if (name == "REMARK" || name == "SIGNAL")
        return std::nullopt;
    return name;
}

// REF.PIN: split at the last point; nothing when the field is no pin reference.
inline bool splitRefPin(std::string_view field, std::string& ref, std::string& pin) {
    const auto dot = field.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == field.size() || field.front() == '.')
        return false;
    ref = std::string(field.substr(0, dot));
    pin = std::string(field.substr(dot + 1));
    return true;
}

} // namespace tw::pads
