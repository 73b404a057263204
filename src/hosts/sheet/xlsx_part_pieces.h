#pragma once
// A part that is mostly one long list, read without holding it whole: the XML before the list,
// its items in chunks cut where an item starts, and the part with the list emptied. Each piece
// is parsed where pugixml sees it at the depth it has in the part, so a part reads as it would
// whole. A worksheet's list is its cell table of rows; the shared strings' is the root itself.

#include "common/errors.h"
#include "hosts/sheet/xlsx_package.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::sheet::xlsx_read {

// The part takes a shape the pieces do not follow (another encoding, a DOCTYPE, a NUL byte, a
// list that is not where it belongs, XML that does not parse): it is to be read whole, which
// also gives the message for a part that is wrong.
struct NotInPieces {};

// Where a part's list is: the local names of the list and its items; whether the list is the
// root, else the root's child.
struct ListShape {
    std::string_view list;
    std::string_view item;
    bool isRoot;
};
inline constexpr ListShape kWorksheetRows{"sheetData", "row", false};
inline constexpr ListShape kSharedStringItems{"sst", "si", true};

class PartPieces final {
public:
    PartPieces(std::string name, PartStream stream, ListShape shape)
        : m_name(std::move(name)), m_stream(std::move(stream)), m_shape(shape) {}

    // The part up to its list, with what is open closed after it.
    void head(XmlPart& out);
    // The next items, inside copies of the elements around them; false after the last.
    bool nextItems(XmlPart& out);
    // The list in what nextItems gave.
    pugi::xml_node list(const XmlPart& items) const;
    // The part with its list emptied, once the items are done.
    void skeleton(XmlPart& out);

    bool overBound() const noexcept { return m_stream.overBound(); }

private:
    // Appends the next block to m_buf; false at the end of the part.
    bool more();
    // Parses out.bytes in place.
    void parse(XmlPart& out, pugi::xml_encoding encoding) const;
    // Where the start tag of the list begins in m_buf, or npos.
    std::size_t listStart();
    // Where the items end in m_buf (the list's end tag), or npos; sets m_tailStart.
    std::size_t itemsEnd();
    // Where the last complete item start tag in m_buf begins, past its first byte; npos when
    // there is none.
    std::size_t lastItemStart();

    std::string m_name;
    PartStream m_stream;
    ListShape m_shape;
    std::string m_buf;
    std::size_t m_searched = 0; // m_buf before this holds no match of what is searched for
    std::size_t m_cutFrom = 0;  // nor an item start before this
    std::string m_carry;        // the last bytes of the previous block, for a word cut in two
    std::size_t m_elements = 0;
    std::string m_head;  // the bytes before the list
    std::string m_open;  // its start tag, made self-closing
    std::string m_root;  // the root's name
    std::string m_table; // the list's name, with its prefix
    std::size_t m_tailStart = 0;
    bool m_itemsDone = false;
};

// How the long parts are read: in pieces, never holding a part whole, and whole where a part
// takes a shape the pieces do not follow (the way files are opened); only in pieces, an Error
// where that fails; or whole, as the pieces must read the same.
enum class SheetParts { InPieces, OnlyInPieces, Whole };

// Reads a part in pieces through inPieces(PartPieces&); where the pieces cannot follow it,
// reset() undoes what they did and the part is read whole through whole(const XmlPart&). A fault
// found in pieces is reported once the part is known to be sound XML, as a whole read would
// report its XML first. False when the part is missing.
template <class InPieces, class Reset, class Whole>
bool readListPart(Package& package, const std::string& name, ListShape shape, SheetParts parts,
                  InPieces&& inPieces, Reset&& reset, Whole&& whole) {
    if (parts != SheetParts::Whole) {
        auto stream = package.stream(name, kMaxPiecesPart);
        if (!stream)
            return false;
        const std::size_t inflated = package.inflated();
        {
            PartPieces pieces(name, std::move(*stream), shape);
            try {
                inPieces(pieces);
                return true;
            } catch (const NotInPieces&) {
                if (parts == SheetParts::OnlyInPieces)
                    package.fail(name, "cannot be read in pieces");
            } catch (const Error&) {
                if (pieces.overBound())
                    throw;
                package.rewind(inflated);
                XmlPart all;
                package.load(name, all);
                throw;
            }
        }
        package.rewind(inflated);
        reset();
    }
    XmlPart part;
    if (!package.load(name, part))
        return false;
    whole(part);
    return true;
}

} // namespace tw::sheet::xlsx_read
