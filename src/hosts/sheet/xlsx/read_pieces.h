#pragma once
// A part that is mostly one long list, read without holding it whole: the XML before the list,
// its items in chunks cut where an item starts, and the part with the list emptied. Each piece
// is parsed where pugixml sees it at the depth it has in the part, so a part reads as it would
// whole. A worksheet's list is its cell table of rows; the shared strings' is the root itself;
// the styles' is the cell formats.

#include "common/errors.h"
#include "hosts/sheet/xlsx/read_package.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace tw::sheet::xlsx_read {

// The part takes a shape the pieces do not follow (another encoding, a DOCTYPE, a NUL byte, a
// list that is not where it belongs, XML that does not parse, a piece larger than a part read
// whole may be): it is to be read whole, which also gives the message for a part that is wrong.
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
inline constexpr ListShape kCellFormats{"cellXfs", "xf", false};

// How large the pieces are: the bytes inflated at a time, and about how many bytes of items are
// parsed at a time (the items are cut where one starts). The tests and the fuzz target make them
// small, so that parts are cut at every item and in every odd place.
struct PieceSizes {
    std::size_t block = kBlock;
    std::size_t chunk = std::size_t{256} << 10;
    struct Work* work = nullptr; // where the reads add up their work, for the fuzz target; none
};

// What the reads in pieces did: the bytes they inflated and the bytes their searches looked at,
// which stay within a few times the first however the parts are cut.
struct Work {
    std::size_t inflated = 0;
    std::size_t scanned = 0;
};

class PartPieces final {
public:
    PartPieces(std::string name, PartStream stream, ListShape shape, std::size_t chunk = PieceSizes{}.chunk)
        : m_name(std::move(name)), m_stream(std::move(stream)), m_shape(shape), m_chunk(chunk) {}

    // The part up to its list, with what is open closed after it.
    void head(XmlPart& out);
    // The next items, inside copies of the elements around them; false after the last.
    bool nextItems(XmlPart& out);
    // The list in what nextItems gave.
    pugi::xml_node list(const XmlPart& items) const;
    // The part with its list emptied, once the items are done.
    void skeleton(XmlPart& out);
    // Parses what is left of the part, only to know that it is sound XML.
    void rest();

    // The bytes the searches for the list, its items and its end have looked at: each byte about
    // once a search, however the part comes in blocks.
    std::size_t scanned() const noexcept { return m_scanned; }

private:
    // Where a search for start tags of one name has got to: the bytes before `at` are searched,
    // and `open` is the '<' of a tag whose name may go on in the next block.
    struct TagScan {
        std::size_t at = 0;
        std::size_t open = std::string::npos;
    };

    // Appends the next block to m_buf; false at the end of the part.
    bool more();
    // Parses out.bytes in place.
    void parse(XmlPart& out, pugi::xml_encoding encoding) const;
    // The next start tag in m_buf whose local name is `local`, or npos when there is none yet.
    std::size_t findTag(std::string_view local, TagScan& scan);
    // Where the items end in m_buf (the list's end tag), or npos; sets m_tailStart.
    std::size_t itemsEnd();
    // Where the last complete item start tag in m_buf begins, past its first byte; npos when
    // there is none.
    std::size_t lastItemStart();

    std::string m_name;
    PartStream m_stream;
    ListShape m_shape;
    std::size_t m_chunk;
    std::string m_buf;
    TagScan m_listScan, m_itemScan;
    std::size_t m_lastItem = std::string::npos;
    std::size_t m_searched = 0;               // no end tag of the list starts in m_buf before this
    std::size_t m_endTag = std::string::npos; // an end tag found, its '>' not yet seen
    std::size_t m_scanned = 0;
    std::string m_carry; // the last bytes of the previous block, for a word cut in two
    std::size_t m_elements = 0;
    std::string m_head;  // the bytes before the list
    std::string m_open;  // its start tag, made self-closing
    std::string m_root;  // the root's name
    std::string m_table; // the list's name, with its prefix
    std::size_t m_tailStart = 0;
    bool m_headDone = false;
    bool m_itemsDone = false;
    bool m_skeletonDone = false;
};

// How the long parts are read: in pieces, never holding a part whole, and whole where a part
// takes a shape the pieces do not follow (the way files are opened); only in pieces, an Error
// where that fails; or whole, as the pieces must read the same.
enum class SheetParts { InPieces, OnlyInPieces, Whole };

struct PartsReading {
    SheetParts parts = SheetParts::InPieces;
    PieceSizes sizes = {};
};

// Reads a part in pieces through inPieces(PartPieces&); where the pieces cannot follow it,
// reset() undoes what they did and the part is read whole through whole(const XmlPart&). A fault
// found in pieces is reported once the rest of the part is known to be sound XML, as a whole read
// would report its XML first; where the rest is not, the whole read's message, unless the part is
// too large to be read whole. False when the part is missing.
template <class InPieces, class Reset, class Whole>
bool readListPart(Package& package, const std::string& name, ListShape shape, const PartsReading& reading,
                  InPieces&& inPieces, Reset&& reset, Whole&& whole) {
    if (reading.parts != SheetParts::Whole) {
        const std::size_t inflated = package.inflated();
        std::exception_ptr found;
        {
            auto stream = package.stream(name, kMaxPiecesPart, reading.sizes.block);
            if (!stream)
                return false;
            PartPieces pieces(name, std::move(*stream), shape, reading.sizes.chunk);
            // Counted however the read ends.
            struct Count {
                const PartPieces& pieces;
                const Package& package;
                std::size_t from;
                Work* work;
                ~Count() {
                    if (work) {
                        work->inflated += package.inflated() - from;
                        work->scanned += pieces.scanned();
                    }
                }
            } count{pieces, package, inflated, reading.sizes.work};
            try {
                inPieces(pieces);
                return true;
            } catch (const NotInPieces&) {
                if (reading.parts == SheetParts::OnlyInPieces)
                    package.fail(name, "cannot be read in pieces");
            } catch (const PartTooLarge&) {
                throw;
            } catch (const Error&) {
                found = std::current_exception();
            }
            if (found) {
                bool sound = true;
                try {
                    pieces.rest();
                } catch (const NotInPieces&) {
                    sound = false;
                }
                if (sound)
                    std::rethrow_exception(found);
            }
        }
        package.rewind(inflated);
        if (found) {
            XmlPart all;
            try {
                package.load(name, all);
            } catch (const PartTooLarge&) {
                std::rethrow_exception(found);
            }
            std::rethrow_exception(found);
        }
        reset();
    }
    XmlPart part;
    if (!package.load(name, part))
        return false;
    whole(part);
    return true;
}

} // namespace tw::sheet::xlsx_read
