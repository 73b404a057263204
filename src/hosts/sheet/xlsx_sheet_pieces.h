#pragma once
// A worksheet part read without holding it whole: the XML before the cell table, the rows in
// chunks cut where a row starts, and the part with its cell table emptied. Each piece is parsed
// where pugixml sees it at the depth it has in the part, so a part reads as it would whole.

#include "hosts/sheet/xlsx_package.h"

#include <cstddef>
#include <string>

namespace tw::sheet::xlsx_read {

// The part takes a shape the pieces do not follow (another encoding, a DOCTYPE, a NUL byte, a
// cell table that is not the root's child, XML that does not parse): it is to be read whole,
// which also gives the message for a part that is wrong.
struct NotInPieces {};

class SheetPieces final {
public:
    SheetPieces(std::string name, PartStream stream) : m_name(std::move(name)), m_stream(std::move(stream)) {}

    // The part up to its cell table, with the root closed after it.
    void head(XmlPart& out);
    // The next rows, inside copies of the root and the cell table; false after the last.
    bool nextRows(XmlPart& out);
    // The part with its cell table emptied, once the rows are done.
    void skeleton(XmlPart& out);

    bool overBound() const noexcept { return m_stream.overBound(); }

private:
    // Appends the next block to m_buf; false at the end of the part.
    bool more();
    // Parses out.bytes in place.
    void parse(XmlPart& out, pugi::xml_encoding encoding) const;
    // Where the start tag of the cell table begins in m_buf, or npos.
    std::size_t tableStart();
    // Where the rows end in m_buf (the cell table's end tag), or npos; sets m_tailStart.
    std::size_t rowsEnd();
    // Where the last complete row start tag in m_buf begins, past its first byte; npos when
    // there is none.
    std::size_t lastRowStart();

    std::string m_name;
    PartStream m_stream;
    std::string m_buf;
    std::size_t m_searched = 0; // m_buf before this holds no match of what is searched for
    std::size_t m_cutFrom = 0;  // nor a row start before this
    std::string m_carry;        // the last bytes of the previous block, for a word cut in two
    std::size_t m_elements = 0;
    std::string m_head;  // the bytes before the cell table
    std::string m_open;  // its start tag, made self-closing
    std::string m_root;  // the root's name
    std::string m_table; // the cell table's name, with its prefix
    std::size_t m_tailStart = 0;
    bool m_inRows = false;
    bool m_rowsDone = false;
};

} // namespace tw::sheet::xlsx_read
