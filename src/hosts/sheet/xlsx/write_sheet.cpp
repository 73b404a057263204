#include "hosts/sheet/xlsx/write_sheet.h"

#include "common/a1.h"
#include "common/errors.h"
#include "common/utf8.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx/write_part.h"
#include "hosts/sheet/xlsx/xlsx_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace tw::sheet::xlsx_write {
namespace {

// Rows whose columns are summed up together in a shared-string sheet's "spans".
constexpr std::size_t kSpanRows = 16;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Whether a reader must be told to keep the text's leading or trailing white space.
bool keepsSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return !s.empty() && (space(s.front()) || space(s.back()));
}

// A column width as the file stores it: the characters a column of that many digits shows, in
// 1/256 of a character, padding included (Calibri 11: digits 7 pixels wide, 5 pixels of padding).
double storedWidth(double width) {
    constexpr double digit = 7, padding = 5;
    if (width <= 0)
        return 0;
    const double pixels = width < 1 ? static_cast<int>(width * (digit + padding) + 0.5)
                                    : static_cast<int>(width * digit + 0.5) + padding;
    return static_cast<int>(pixels / digit * 256.0) / 256.0;
}

// One worksheet part as it is written; what it shares with the other sheets goes into parts.
class SheetPart final {
public:
    explicit SheetPart(BookParts& parts) : m_parts(parts) {}

    void write(XmlStream& xml, const Worksheet& ws, std::size_t index, bool selected,
               const std::optional<PageLayout>& layout) {
        if (ws.storedRows() > kMaxRows)
            failCell(ws, ws.storedRows(), 1, "Worksheet row or column index out of range.");

        // Widths and whole-column formats.
        const std::uint32_t sheetDefault = m_parts.styles.id(ws.sheetFormat());
        std::vector<std::uint32_t> colDefault(kMaxCols + 1, sheetDefault);
        for (std::size_t col = 1; col <= kMaxCols; ++col)
            if (const auto f = ws.columnFormat(col))
                colDefault[col] = m_parts.styles.id(*f);
        std::vector<double> widths(kMaxCols + 1, kDefaultColumnWidth);
        for (const auto& [col, w] : ws.columnWidths())
            if (col >= 1 && col <= kMaxCols)
                widths[col] = w;

        RowPlan rows;
        rows.formatted = ws.formattedRows();
        if (layout)
            rows.heights = layout->rowHeights;
        rows.lastRow = std::max({ws.storedRows(), rows.formatted.empty() ? 0 : rows.formatted.back(),
                                 rows.heights.empty() ? 0 : rows.heights.rbegin()->first});
        std::vector<std::uint32_t> rowStyle(rows.formatted.size());
        for (std::size_t i = 0; i < rows.formatted.size(); ++i)
            if (const auto f = ws.rowFormat(rows.formatted[i]))
                rowStyle[i] = m_parts.styles.id(*f);
            else
                rowStyle[i] = kNoStyle;

        std::vector<RangeRef> merges;
        for (const RangeRef& m : ws.merges())
            if (m.first != m.last) // one cell merged with itself is no merge
                merges.push_back(m);

        // The used range, which readers size themselves by, has to be known before the first
        // row: it is found in a first pass that looks at each row's ends only.
        const Extent extent = usedExtent(ws, rows, rowStyle, colDefault, merges);

        xml.raw(kDeclaration)
            .raw("<worksheet xmlns=\"")
            .raw(kMainNs)
            .raw("\" xmlns:r=\"")
            .raw(kRelNs)
            .raw("\">");
        if (layout)
            xml.raw("<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>");
        xml.raw("<dimension ref=\"").raw(extent.dimension).raw("\"/><sheetViews><sheetView ");
        if (selected)
            xml.raw("tabSelected=\"1\" ");
        xml.raw("workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"")
            .number(kDefaultRowHeight)
            .raw("\"/>");
        writeColumns(xml, widths, colDefault);

        if (!extent.anyData) {
            xml.raw("<sheetData/>");
        } else {
            xml.raw("<sheetData>");
            writeRows(xml, ws, rows, rowStyle, colDefault, extent);
            xml.raw("</sheetData>");
        }

        if (const auto& f = ws.autoFilter()) {
            xml.raw("<autoFilter ref=\"").raw(rangeAddress(*f)).raw("\"/>");
            m_parts.names.push_back({"_FilterDatabase", index, ws.name(),
                                     quotedSheetName(ws.name()) + "!" + absoluteRange(*f), true});
        }
        if (!merges.empty()) {
            xml.raw("<mergeCells count=\"").number(std::uint64_t{merges.size()}).raw("\">");
            for (const RangeRef& m : merges)
                xml.raw("<mergeCell ref=\"").raw(rangeAddress(m)).raw("\"/>");
            xml.raw("</mergeCells>");
        }
        xml.raw("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                "footer=\"0.3\"/>");
        if (layout)
            writePageSetup(xml, ws, *ws.pageSetup(), *layout, index);
        xml.raw("</worksheet>");
    }

private:
    [[noreturn]] static void failCell(const Worksheet& ws, std::size_t row, std::size_t col,
                                      const std::string& why) {
        throw WriteError("sheet \"" + quoteForMessage(ws.name()) + "\", cell " + cellAddress({row, col}) +
                         ": " + why);
    }

    // A cell format's style, kept by where the sheet keeps the format: most cells share a few.
    std::uint32_t cellStyle(const CellFormat& f) {
        if (&f == m_lastKey)
            return m_lastStyle;
        auto [it, added] = m_byAddress.try_emplace(&f, 0);
        if (added)
            it->second = m_parts.styles.id(f);
        m_lastKey = &f;
        m_lastStyle = it->second;
        return it->second;
    }

    // A sheet's rows as they are written: each row's own format (when it has one) and height.
    struct RowPlan {
        std::vector<std::size_t> formatted;
        std::map<std::size_t, double> heights;
        std::size_t lastRow = 0;
    };

    static constexpr std::uint32_t kNoStyle = std::numeric_limits<std::uint32_t>::max();

    // What a row has of its own, asked of rows in ascending order.
    struct OwnRow {
        std::uint32_t style = kNoStyle;
        double height = kDefaultRowHeight;
        bool own = false;
    };
    class RowWalk final {
    public:
        RowWalk(const RowPlan& rows, const std::vector<std::uint32_t>& rowStyle)
            : m_rows(rows), m_rowStyle(rowStyle), m_formatted(rows.formatted.begin()),
              m_height(rows.heights.begin()) {}
        OwnRow at(std::size_t row) {
            OwnRow out;
            if (m_formatted != m_rows.formatted.end() && *m_formatted == row) {
                out.own = true;
                out.style = m_rowStyle[static_cast<std::size_t>(m_formatted - m_rows.formatted.begin())];
                ++m_formatted;
            }
            if (m_height != m_rows.heights.end() && m_height->first == row) {
                out.own = true;
                out.height = (m_height++)->second;
            }
            return out;
        }

    private:
        const RowPlan& m_rows;
        const std::vector<std::uint32_t>& m_rowStyle;
        std::vector<std::size_t>::const_iterator m_formatted;
        std::map<std::size_t, double>::const_iterator m_height;
    };

    // Whether a cell goes into the file: a value, or a format its row or column would not give it.
    static bool written(const Worksheet::CellValue& v, std::uint32_t style, std::uint32_t positionDefault) {
        return v.kind != Value::Kind::Empty || style != positionDefault;
    }

    struct Extent {
        std::string dimension;
        bool anyData = false;                                   // a cell, a row of its own or a merge
        std::vector<std::pair<std::size_t, std::size_t>> spans; // columns of each block of rows
    };

    Extent usedExtent(const Worksheet& ws, const RowPlan& rows, const std::vector<std::uint32_t>& rowStyle,
                      const std::vector<std::uint32_t>& colDefault, const std::vector<RangeRef>& merges) {
        std::size_t rowMin = kNone, rowMax = 0, colMin = kNone, colMax = 0;
        auto include = [&](std::size_t r, std::size_t c) {
            rowMin = std::min(rowMin, r);
            rowMax = std::max(rowMax, r);
            colMin = std::min(colMin, c);
            colMax = std::max(colMax, c);
        };
        // A merge counts by its far corner, and its near corner lowers the start.
        for (const RangeRef& m : merges) {
            include(m.last.row, m.last.col);
            rowMin = std::min(rowMin, m.first.row);
            colMin = std::min(colMin, m.first.col);
        }
        Extent out;
        if (m_parts.sharedStrings)
            out.spans.assign(rows.lastRow / kSpanRows + 1, {kNone, 0});
        bool anyRow = false;
        RowWalk walk(rows, rowStyle);
        for (std::size_t row = 1; row <= rows.lastRow; ++row) {
            // Plain names, not a structured binding: the lambda below captures one.
            const OwnRow mine = walk.at(row);
            const std::uint32_t rowDefault = mine.style;
            const bool own = mine.own;
            // A row of its own counts from the first column found so far.
            if (own) {
                include(row, colMin == kNone ? 1 : colMin);
                anyRow = true;
            }
            const std::size_t cols = ws.storedCols(row);
            if (cols > kMaxCols)
                failCell(ws, row, cols, "Worksheet row or column index out of range.");
            auto isWritten = [&](std::size_t col) {
                const std::uint32_t position = rowDefault != kNoStyle ? rowDefault : colDefault[col];
                return written(ws.peek(row, col), cellStyle(ws.format(row, col)), position);
            };
            std::size_t first = 1;
            while (first <= cols && !isWritten(first))
                ++first;
            if (first > cols)
                continue;
            std::size_t last = cols;
            while (last > first && !isWritten(last))
                --last;
            include(row, first);
            include(row, last);
            anyRow = true;
            if (m_parts.sharedStrings) {
                auto& span = out.spans[(row - 1) / kSpanRows];
                span.first = std::min(span.first, first);
                span.second = std::max(span.second, last);
            }
        }
        if (rowMin == kNone)
            out.dimension = "A1";
        else
            out.dimension = rangeAddress({{rowMin, colMin}, {rowMax, colMax}});
        // A merge alone still makes rows of data for a sheet written row by row.
        out.anyData = m_parts.sharedStrings ? anyRow : rowMin != kNone;
        return out;
    }

    void writeColumns(XmlStream& xml, const std::vector<double>& widths,
                      const std::vector<std::uint32_t>& colDefault) {
        bool open = false;
        std::size_t start = 1;
        for (std::size_t col = 2; col <= kMaxCols + 1; ++col) {
            if (col <= kMaxCols && widths[col] == widths[start] && colDefault[col] == colDefault[start])
                continue;
            if (widths[start] != kDefaultColumnWidth || colDefault[start] != 0) {
                if (!open)
                    xml.raw("<cols>");
                open = true;
                xml.raw("<col min=\"")
                    .number(std::uint64_t{start})
                    .raw("\" max=\"")
                    .number(std::uint64_t{col - 1});
                xml.raw("\" width=\"").number(storedWidth(widths[start])).raw('"');
                if (colDefault[start] != 0)
                    xml.raw(" style=\"").number(std::uint64_t{colDefault[start]}).raw('"');
                if (widths[start] != kDefaultColumnWidth)
                    xml.raw(" customWidth=\"1\"");
                xml.raw("/>");
            }
            start = col;
        }
        if (open)
            xml.raw("</cols>");
    }

    void writeRows(XmlStream& xml, const Worksheet& ws, const RowPlan& rows,
                   const std::vector<std::uint32_t>& rowStyle, const std::vector<std::uint32_t>& colDefault,
                   const Extent& extent) {
        RowWalk walk(rows, rowStyle);
        for (std::size_t row = 1; row <= rows.lastRow; ++row) {
            // Plain names, not a structured binding: the lambdas below capture them.
            const OwnRow mine = walk.at(row);
            const std::uint32_t rowDefault = mine.style;
            const double height = mine.height;
            const bool own = mine.own;
            bool opened = false;
            auto openRow = [&](bool withCells) {
                xml.raw("<row r=\"").number(std::uint64_t{row}).raw('"');
                if (withCells && m_parts.sharedStrings) {
                    const auto& span = extent.spans[(row - 1) / kSpanRows];
                    xml.raw(" spans=\"")
                        .number(std::uint64_t{span.first})
                        .raw(':')
                        .number(std::uint64_t{span.second});
                    xml.raw('"');
                }
                if (rowDefault != kNoStyle && rowDefault != 0)
                    xml.raw(" s=\"").number(std::uint64_t{rowDefault}).raw("\" customFormat=\"1\"");
                if (height != kDefaultRowHeight)
                    xml.raw(" ht=\"").number(height).raw("\" customHeight=\"1\"");
                xml.raw(withCells ? ">" : "/>");
                opened = true;
            };
            const std::size_t cols = ws.storedCols(row);
            for (std::size_t col = 1; col <= cols; ++col) {
                const auto v = ws.peek(row, col);
                const std::uint32_t style = cellStyle(ws.format(row, col));
                const std::uint32_t position = rowDefault != kNoStyle ? rowDefault : colDefault[col];
                if (!written(v, style, position))
                    continue;
                if (!opened)
                    openRow(true);
                writeCell(xml, ws, row, col, v, style);
            }
            if (opened)
                xml.raw("</row>");
            else if (own)
                openRow(false);
            xml.maybeFlush();
        }
    }

    void writeCell(XmlStream& xml, const Worksheet& ws, std::size_t row, std::size_t col,
                   const Worksheet::CellValue& v, std::uint32_t style) {
        xml.raw("<c r=\"").cell(row, col).raw('"');
        if (style != 0)
            xml.raw(" s=\"").number(std::uint64_t{style}).raw('"');
        switch (v.kind) {
        case Value::Kind::Empty:
            xml.raw("/>");
            return;
        case Value::Kind::Number:
            if (!std::isfinite(v.number))
                failCell(ws, row, col,
                         "the number " + Value(v.number).toText() + " cannot be stored in a workbook");
            xml.raw("><v>").number(v.number).raw("</v></c>");
            return;
        case Value::Kind::Bool:
            xml.raw(" t=\"b\"><v>").raw(v.number != 0 ? '1' : '0').raw("</v></c>");
            return;
        case Value::Kind::Text: {
            const std::string_view s = v.text;
            if (s.empty()) {
                xml.raw("/>");
                return;
            }
            if (!isValidUtf8(s))
                failCell(ws, row, col, "the text is not valid UTF-8");
            if (s.size() > kMaxCellText && cellTextLength(s) > kMaxCellText)
                failCell(ws, row, col, "String exceeds Excel's limit of 32,767 characters.");
            const std::string_view text = escapeForXlsx(s, m_scratch);
            if (m_parts.sharedStrings) {
                xml.raw(" t=\"s\"><v>").number(std::uint64_t{m_parts.strings.index(text)}).raw("</v></c>");
                return;
            }
            xml.raw(" t=\"inlineStr\"><is><t").raw(keepsSpace(text) ? " xml:space=\"preserve\">" : ">");
            xml.text(text).raw("</t></is></c>");
            return;
        }
        case Value::Kind::Array:
            failCell(ws, row, col, "a table cannot be stored in one cell");
        }
    }

    // The printed page: paper, orientation, one page wide, the title rows on every page, the print
    // area, header and footer. Gridlines stay off the paper.
    void writePageSetup(XmlStream& xml, const Worksheet& ws, const PageSetup& setup, const PageLayout& page,
                        std::size_t index) {
        xml.raw("<pageSetup paperSize=\"").raw(setup.paper == Paper::Letter ? "1" : "9");
        xml.raw("\" fitToHeight=\"0\" orientation=\"")
            .raw(page.landscape ? "landscape" : "portrait")
            .raw("\"/>");
        if (!setup.header.empty() || !setup.footer.empty()) {
            xml.raw("<headerFooter>");
            if (!setup.header.empty())
                xml.raw("<oddHeader>").text(setup.header).raw("</oddHeader>");
            if (!setup.footer.empty())
                xml.raw("<oddFooter>").text(setup.footer).raw("</oddFooter>");
            xml.raw("</headerFooter>");
        }
        const std::string sheet = quotedSheetName(ws.name());
        if (const auto& a = page.printArea) {
            m_parts.names.push_back({"Print_Area", index, ws.name(), sheet + "!" + absoluteRange(*a), false});
            if (setup.titleRows > 0)
                m_parts.names.push_back(
                    {"Print_Titles", index, ws.name(),
                     sheet + "!$1:$" + std::to_string(std::min(setup.titleRows, kMaxRows)), false});
        }
    }

    BookParts& m_parts;
    std::unordered_map<const CellFormat*, std::uint32_t> m_byAddress;
    const CellFormat* m_lastKey = nullptr;
    std::uint32_t m_lastStyle = 0;
    std::string m_scratch;
};

} // namespace

bool needsSharedStrings(const Workbook& book) {
    for (std::size_t i = 1; i <= book.sheetCount(); ++i) {
        const Worksheet& ws = book.sheet(i);
        for (std::size_t row = 1; row <= ws.storedRows(); ++row)
            for (std::size_t col = 1; col <= ws.storedCols(row); ++col)
                if (const auto v = ws.peek(row, col); v.kind == Value::Kind::Text && hasEscapePattern(v.text))
                    return true;
    }
    return false;
}

void writeSheet(XmlStream& xml, const Worksheet& ws, std::size_t index, bool selected,
                const std::optional<PageLayout>& layout, BookParts& parts) {
    SheetPart(parts).write(xml, ws, index, selected, layout);
}

void writeSharedStrings(XmlStream& xml, const SharedStrings& strings) {
    xml.raw(kDeclaration).raw("<sst xmlns=\"").raw(kMainNs).raw("\" count=\"");
    xml.number(std::uint64_t{strings.count()}).raw("\" uniqueCount=\"");
    xml.number(std::uint64_t{strings.order().size()}).raw("\">");
    for (const std::string* s : strings.order())
        xml.raw("<si><t").raw(keepsSpace(*s) ? " xml:space=\"preserve\">" : ">").text(*s).raw("</t></si>");
    xml.raw("</sst>");
}

} // namespace tw::sheet::xlsx_write
