#pragma once
// The package layer of an .xlsx being read, treated as hostile: the zip archive, its parts
// inflated under size bounds and parsed with no entity ever expanded, and the relationships
// between them. Every error names the file and the part.

#include "common/errors.h"

#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace tw::sheet::xlsx_read {

// Bounds for a hostile file, far above what a BOM workbook needs.
inline constexpr std::size_t kMaxPart = std::size_t{256} << 20; // one part read whole, uncompressed
// A worksheet or shared strings part read in pieces costs a piece, not its size: a sheet of
// Excel's 1,048,576 rows fits.
inline constexpr std::size_t kMaxPiecesPart = std::size_t{1} << 30;
inline constexpr std::size_t kMaxTotal = std::size_t{4} << 30;      // all parts together
inline constexpr std::size_t kMaxElements = 32'000'000;             // XML elements of one part
inline constexpr std::size_t kMaxPiecesElements = 4 * kMaxElements; // of one read in pieces
inline constexpr std::size_t kMaxSheets = 4096;
inline constexpr std::size_t kMaxUnits = 67'108'864; // stored cells, rows and merges: 1 GiB of cells
inline constexpr std::size_t kMaxMergedCells = std::size_t{1} << 28;
// A row keeps every cell up to its last, so a few cells far apart can take the room of millions:
// past the first 4M, what the workbook stores may be 16 times what it holds.
inline constexpr std::size_t kFreeUnits = std::size_t{4} << 20;
inline constexpr std::size_t kMaxSpread = 16;

// Parts are inflated this many bytes at a time.
inline constexpr std::size_t kBlock = 65536;

// A part passing a size bound, refused as it passes: no other message about the part can be had.
class PartTooLarge final : public Error {
public:
    using Error::Error;
};

// A bound as the messages write it: "4,096".
std::string withCommas(std::size_t n);

// How every part is parsed: nothing expanded but the predefined entities and character
// references; a DOCTYPE kept as a node so that it can be refused; every piece of text kept, the
// spaces between a comment or CDATA section and the text beside it too.
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;

// An XML part parsed in place: the bytes live as long as the tree.
struct XmlPart {
    std::string name;
    std::string bytes;
    pugi::xml_document doc;
};

struct Relationship {
    std::string type;
    std::string target; // a part name
};
using Relationships = std::map<std::string, Relationship>; // by id

class Package;

// A part inflated a block at a time, under the same bounds as a part read whole.
class PartStream final {
public:
    // The next block of the part; empty at its end. Error when the part is damaged, PartTooLarge
    // when it passes a bound.
    std::string_view next();
    // The uncompressed size the archive states; 0 when it does not say.
    std::size_t statedSize() const noexcept { return m_stated; }

private:
    friend class Package;
    struct Close {
        void operator()(zip_file* file) const noexcept;
    };
    PartStream(Package& package, std::string name, zip_file* file, std::size_t stated, std::size_t bound,
               std::size_t block);

    Package* m_package;
    std::string m_name;
    std::unique_ptr<zip_file, Close> m_file;
    std::unique_ptr<char[]> m_block;
    std::size_t m_blockSize;
    std::size_t m_size = 0;
    std::size_t m_stated = 0;
    std::size_t m_bound = kMaxPart;
};

class Package final {
public:
    // Opens the archive; Error when the file is missing, empty, not a zip or damaged, or holds a
    // part twice.
    explicit Package(std::filesystem::path file);

    const std::filesystem::path& file() const noexcept { return m_file; }
    [[noreturn]] void failFile(const std::string& why) const;
    [[noreturn]] void fail(const std::string& part, const std::string& why) const;
    // A count attribute of a part; fallback when it is absent.
    std::size_t number(const std::string& part, pugi::xml_attribute a, std::size_t fallback) const;

    // Parses a part; false when it is missing.
    bool load(const std::string& name, XmlPart& part);
    // A part to inflate block by block, block bytes at a time; nothing when it is missing.
    std::optional<PartStream> stream(const std::string& name, std::size_t bound = kMaxPart,
                                     std::size_t block = kBlock);
    // The bytes inflated so far, all parts together, and a return to an earlier count, for a
    // part that is read a second time.
    std::size_t inflated() const noexcept { return m_total; }
    void rewind(std::size_t inflated) noexcept { m_total = inflated; }
    // The relationships of a part, "" for the package's own; external targets left out.
    Relationships relationships(const std::string& source);
    // The workbook part the package's relationships name.
    std::string officeDocument();

private:
    friend class PartStream;
    struct Discard {
        void operator()(zip* archive) const noexcept;
    };

    void open();
    // Error naming the part when two entries have one name, in any case: the format forbids it,
    // and readers disagree on which of the two is the part.
    void refuseDuplicates() const;
    // The bytes of a part, inflated under the size bounds; nothing when the part is missing.
    std::optional<std::string> readPart(const std::string& name);

    std::filesystem::path m_file;
    std::unique_ptr<zip, Discard> m_zip;
    std::size_t m_total = 0;
};

// The target of the first relationship of the type; fallback when there is none.
std::string partOfType(const Relationships& rels, std::string_view type, const char* fallback);

} // namespace tw::sheet::xlsx_read
