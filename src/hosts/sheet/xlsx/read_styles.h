#pragma once
// The styles part of an .xlsx being read: its cell formats as the engine's CellFormat.

#include "hosts/sheet/cell_format.h"
#include "hosts/sheet/xlsx/read_package.h"
#include "hosts/sheet/xlsx/read_pieces.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw::sheet::xlsx_read {

// The cell formats (cellXfs) in file order; one plain format when the file has none. A part may
// list millions that no cell uses, so each is kept as the table entries it refers to, alike
// ones once, and becomes a CellFormat when a cell first asks for it.
class CellFormats final {
public:
    std::size_t size() const noexcept { return m_formats.empty() ? 1 : m_formats.size(); }
    // Format i < size(); the reference stays valid while the object lives.
    const CellFormat& operator[](std::size_t i);

    // The tables the formats refer to: number formats, fonts, fills, borders, children of root.
    void readTables(const Package& package, const std::string& part, pugi::xml_node root);
    // Formats of the cellXfs list, after those read before.
    void readFormats(const Package& package, const std::string& part, pugi::xml_node list);
    // Once the part is read: what only reading needs is let go.
    void done();

private:
    struct Font {
        bool bold = false;
        double size = 11;
        std::uint32_t color = 0;
    };
    using Fill = std::optional<std::uint32_t>;
    using Borders = std::array<Line, 4>; // top, bottom, left, right
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    // A format as the indexes of what it takes from the tables.
    struct Entry {
        std::uint32_t numberFormat, font, fill, border;
        bool wrap;
        VAlign vertical;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct EntryHash {
        std::size_t operator()(const Entry& e) const noexcept;
    };

    // The table entry id of a table of count refers to; kNone for 0 of an empty table. Error
    // naming format `index` when there is no such entry.
    std::uint32_t refers(const Package& package, const std::string& part, std::size_t index, const char* what,
                         std::size_t id, std::size_t count) const;

    std::vector<std::string> m_codes;                         // number format codes
    std::unordered_map<std::size_t, std::uint32_t> m_codeIds; // by numFmtId
    std::vector<Font> m_fonts;
    std::vector<Fill> m_fills;
    std::vector<Borders> m_borders;
    std::vector<Entry> m_entries;                                   // each alike entry once
    std::unordered_map<Entry, std::uint32_t, EntryHash> m_entryIds; // while reading
    std::vector<std::uint32_t> m_formats;                           // by format, its entry
    std::vector<std::uint32_t> m_built;                             // by entry, 1 + its place in m_made
    std::deque<CellFormat> m_made;
    CellFormat m_plain;
};

// The cell formats of the styles part, the cellXfs read in pieces as reading says.
CellFormats readStyles(Package& package, const Relationships& workbookRels, const PartsReading& reading = {});

} // namespace tw::sheet::xlsx_read
