#pragma once
// The worksheet parts of an .xlsx being read: columns, cells with their values and formats,
// merges and the auto filter, under one bound on what the whole workbook stores.

#include "common/a1.h"
#include "common/value.h"
#include "hosts/sheet/cell_format.h"
#include "hosts/sheet/xlsx/read_package.h"
#include "hosts/sheet/xlsx/read_pieces.h"
#include "hosts/sheet/xlsx/read_styles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::sheet {
class Worksheet;
} // namespace tw::sheet

namespace tw::sheet::xlsx_read {

// The texts of the shared strings part, in file order, in one buffer. A part may hold millions
// of empty ones, which cost nothing.
class SharedStrings final {
public:
    void add(std::string_view text);
    std::size_t size() const noexcept { return m_size; }
    std::string_view operator[](std::size_t i) const noexcept;

private:
    // Strings first, first + 1, ... none of them empty, from slot on in m_ends.
    struct Run {
        std::uint32_t first;
        std::uint32_t slot;
    };
    static_assert(kMaxPiecesPart <= 0xFFFFFFFFu && kMaxPiecesElements <= 0xFFFFFFFFu,
                  "the text and the count of a part's strings fit 32 bits");

    std::string m_text;
    std::vector<std::uint32_t> m_ends; // of the texts that are not empty
    std::vector<Run> m_runs;
    std::size_t m_size = 0;
};

// The shared strings part; none when the workbook has no such part.
SharedStrings readSharedStrings(Package& package, const Relationships& workbookRels,
                                const PartsReading& reading = {});

struct CellParts;

class SheetReader final {
public:
    SheetReader(Package& package, CellFormats formats, SharedStrings strings, PartsReading reading = {})
        : m_package(package), m_xfs(std::move(formats)), m_strings(std::move(strings)), m_reading(reading) {}

    // Reads the worksheet part into ws; Error when the part is missing or wrong. printTitles: the
    // workbook's Print_Titles name for the sheet, "" for none.
    void read(const std::string& partName, Worksheet& ws, std::string_view printTitles = {});

private:
    struct Column {
        double width = -1; // none
        std::size_t style = 0;
        bool styled = false;
    };

    // The format a style attribute names; where says who names it, for the message.
    template <class Where>
    const CellFormat& xf(const std::string& part, pugi::xml_attribute s, Where&& where);
    // What the part holds (a cell, a row's format, a merge) and what keeping it made the workbook
    // store; the two are bounded together, so that memory follows what the file holds.
    void spend(const std::string& part, std::size_t held, std::size_t units);

    // The part as pieces, never whole; NotInPieces when it takes a shape the pieces do not follow.
    void readPieces(PartPieces& pieces, Worksheet& ws, std::string_view printTitles);
    void readWhole(const XmlPart& part, Worksheet& ws, std::string_view printTitles);
    // The root's name and what comes before the cells.
    void readStart(const XmlPart& part, pugi::xml_node root, Worksheet& ws);
    // What comes after the cells: merges, the auto filter, the page setup.
    void readEnd(const XmlPart& part, pugi::xml_node root, Worksheet& ws, std::string_view printTitles);
    void readColumns(const XmlPart& part, pugi::xml_node cols, Worksheet& ws);
    // The columns' widths and styles, by column number.
    std::vector<Column> columnEntries(const XmlPart& part, pugi::xml_node cols);
    // The rows of data; row is the number of the row before them, and of the last after.
    void readRows(const std::string& part, pugi::xml_node data, std::size_t& row, Worksheet& ws);
    void readCell(const std::string& part, const CellParts& c, CellRef at, Worksheet& ws);
    Value cellValue(const std::string& part, const CellParts& c, CellRef at) const;
    Value textValue(const std::string& part, std::string s, CellRef at) const;
    void readMerges(const std::string& part, pugi::xml_node merges, Worksheet& ws);
    void readAutoFilter(const std::string& part, pugi::xml_node filter, Worksheet& ws) const;

    Package& m_package;
    CellFormats m_xfs;
    SharedStrings m_strings;
    PartsReading m_reading;
    std::size_t m_held = 0;
    std::size_t m_units = 0;
};

} // namespace tw::sheet::xlsx_read
