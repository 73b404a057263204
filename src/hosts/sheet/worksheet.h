#pragma once
// A worksheet of the in-process workbook engine: cells with Excel's value-entry rules, formats,
// merges, column widths and the auto filter. Rows and columns count from 1.

#include "common/a1.h"
#include "common/value.h"
#include "hosts/sheet/cell_format.h"
#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/range.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::sheet {

inline constexpr double kDefaultColumnWidth = 8.43;
// In points: a row the sheet does not size, as a saved sheet's format says (sheetFormatPr).
inline constexpr double kDefaultRowHeight = 15;

class Worksheet final {
public:
    explicit Worksheet(std::string name);

    const std::string& name() const noexcept { return m_name; }
    void setNameUnchecked(std::string name) { m_name = std::move(name); }

    // Values. setValue applies the entry rules (apostrophe, text format, numbers from text);
    // storeValue keeps the value exactly (for a file being opened).
    Value value(std::size_t row, std::size_t col) const;
    void setValue(std::size_t row, std::size_t col, const Value& v);
    void storeValue(std::size_t row, std::size_t col, Value v);
    // The value as the cell shows it.
    std::string displayText(std::size_t row, std::size_t col) const;

    // A stored value without a copy of its text, for reading every cell of a big sheet; the
    // text is valid until the sheet next changes.
    struct CellValue {
        Value::Kind kind = Value::Kind::Empty;
        double number = 0; // a number; 1 or 0 for a truth value
        std::string_view text;
    };
    CellValue peek(std::size_t row, std::size_t col) const;

    // Formats.
    const CellFormat& format(std::size_t row, std::size_t col) const;
    void setFormat(std::size_t row, std::size_t col, const CellFormat& f);
    // Changes the format of every cell of r; whole rows, columns or the sheet stay cheap.
    void changeFormat(const RangeRef& r, const std::function<void(CellFormat&)>& change);

    // Ranges, as the commands address them.
    Range range(std::string_view a1);
    Range range(const RangeRef& r);
    Range range(std::size_t row1, std::size_t col1, std::size_t row2, std::size_t col2);
    Range cell(std::size_t row, std::size_t col);
    Range all();

    // The block from A1-most to the farthest cell with a value or a format; nothing when blank.
    std::optional<RangeRef> usedRange() const;
    // The block of filled cells around c, bounded by empty rows and columns.
    RangeRef currentRegion(CellRef c) const;
    // End(xlUp) from the sheet's last row: the last filled row of col, 1 when none.
    std::size_t lastFilledRow(std::size_t col) const;
    // End(xlDown) from row: the last filled row of the run starting below it.
    std::size_t endDown(std::size_t row, std::size_t col) const;

    // Deletes the cells of r; the cells below move up (whole rows move when r spans all columns).
    void deleteShiftUp(const RangeRef& r);
    // Inserts count blank rows above row, formatted as the row above them; the rows below, their
    // merges and the auto filter move down, and a merge or filter across row grows. HostError
    // when filled rows would be pushed off the sheet.
    void insertRows(std::size_t row, std::size_t count);

    void merge(const RangeRef& r);
    // Keeps a merge as a file records it, without Excel's rules (for a file being opened).
    void storeMerge(const RangeRef& r);
    const std::vector<RangeRef>& merges() const noexcept { return m_merges; }

    double columnWidth(std::size_t col) const;
    void setColumnWidth(std::size_t col, double width);
    const std::map<std::size_t, double>& columnWidths() const noexcept { return m_widths; }
    // Fits each column of r to the widest text of r in it, as wide as it shows (shownWidth).
    void autoFitColumns(const RangeRef& r);

    void setAutoFilter(const RangeRef& r) {
        m_filter = r;
        m_changed = true;
    }
    void clearAutoFilter() {
        m_filter.reset();
        m_changed = true;
    }
    const std::optional<RangeRef>& autoFilter() const noexcept { return m_filter; }

    // How the sheet prints; nothing for a sheet the program did not lay out.
    const std::optional<PageSetup>& pageSetup() const noexcept { return m_pageSetup; }
    void setPageSetup(PageSetup s) {
        m_pageSetup = std::move(s);
        m_changed = true;
    }

    // Extent of what is stored: rows and columns that may hold something.
    std::size_t storedRows() const noexcept { return m_rows.size(); }
    std::size_t storedCols(std::size_t row) const noexcept {
        return row <= m_rows.size() ? m_rows[row - 1].size() : 0;
    }
    // Formats the writer needs for cells that are not stored.
    const CellFormat& sheetFormat() const { return m_formats[m_sheetFmt]; }
    std::optional<CellFormat> columnFormat(std::size_t col) const;
    std::optional<CellFormat> rowFormat(std::size_t row) const;
    // The rows that have a whole-row format, ascending.
    std::vector<std::size_t> formattedRows() const;

    bool changed() const noexcept { return m_changed; }
    void markSaved() noexcept { m_changed = false; }
    void markChanged() noexcept { m_changed = true; }

private:
    // 16 bytes a cell: most sheet texts (designators, values, decals) fit inline; a longer text
    // lives in m_texts and the cell holds its slot.
    static constexpr std::size_t kInlineText = 10;
    enum class Stored : std::uint8_t { Empty, Number, Bool, ShortText, LongText };
    struct Cell {
        char bytes[kInlineText] = {}; // a number's bits, a short text, or a long text's slot
        Stored kind = Stored::Empty;
        std::uint8_t size = 0; // bytes of a short text
        std::uint32_t fmt = 0;
        bool empty() const noexcept { return kind == Stored::Empty; }
    };
    static_assert(sizeof(Cell) == 16);

    void put(Cell& c, const Value& v);
    void release(Cell& c);
    CellValue viewOf(const Cell& c) const;
    Value valueOf(const Cell& c) const;
    std::string_view textOf(const Cell& c) const;

    Cell& cellAt(std::size_t row, std::size_t col); // grows the storage
    const Cell* find(std::size_t row, std::size_t col) const;
    std::uint32_t defaultFmt(std::size_t row, std::size_t col) const;
    std::uint32_t intern(const CellFormat& f);
    // The formats of whole rows, columns or the sheet that r spans, each id through apply.
    template <class Apply> void changeDefaultFormats(const RangeRef& r, Apply& apply);
    void addMerge(const RangeRef& r);
    void indexMerges();                                   // after merges were removed or moved
    void deleteRows(std::size_t first, std::size_t last); // with their row formats
    void shiftCellsUp(const RangeRef& r);                 // the cells below r, into it

    std::string m_name;
    std::vector<std::vector<Cell>> m_rows;
    std::vector<std::string> m_texts;       // long texts, by slot
    std::vector<std::uint32_t> m_freeTexts; // slots to reuse
    std::vector<CellFormat> m_formats;
    std::unordered_map<CellFormat, std::uint32_t, CellFormatHash> m_formatIds;
    std::uint32_t m_sheetFmt = 0;
    std::unordered_map<std::size_t, std::uint32_t> m_colFmt;
    std::unordered_map<std::size_t, std::uint32_t> m_rowFmt;
    std::vector<RangeRef> m_merges;
    std::multimap<std::size_t, std::size_t> m_mergesByRow; // first row -> index in m_merges
    std::size_t m_tallestMerge = 0;                        // rows of the tallest merge
    bool m_mergeIndexStale = false;
    std::map<std::size_t, double> m_widths;
    std::optional<RangeRef> m_filter;
    std::optional<PageSetup> m_pageSetup;
    bool m_changed = false;
};

} // namespace tw::sheet
