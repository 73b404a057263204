#include "hosts/sheet/xlsx.h"

#include "common/a1.h"
#include "common/errors.h"
#include "common/file_replace.h"
#include "common/utf8.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx/xlsx_text.h"
#include "hosts/sheet/xlsx/xlsx_theme.h"
#include "hosts/sheet/xlsx/xml_stream.h"
#include "hosts/sheet/xlsx/zip_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::sheet {
namespace {

// Excel's limits, with the messages the workbook engine we wrote through gave for them.
constexpr std::size_t kMaxNumberFormat = 127;
constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxHeaderFooter = 255;
constexpr double kDefaultRowHeight = 15;
// Deflate's fastest level: level 6 makes a sheet a fifth smaller but takes four times as long.
constexpr int kDeflateLevel = 1;
// Rows whose columns are summed up together in a shared-string sheet's "spans".
constexpr std::size_t kSpanRows = 16;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// Whether a text of the book holds a literal "_xHHHH_". Its escaped underscore is read back by
// openpyxl only from the shared string table, not from a string written inline in the sheet.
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

std::size_t utf8Length(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// Whether a reader must be told to keep the text's leading or trailing white space.
bool keepsSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return !s.empty() && (space(s.front()) || space(s.back()));
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A sheet's name as a formula refers to it: quoted unless it is letters, digits, "_" and ".".
std::string quotedSheetName(std::string_view name) {
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.';
    });
    if (plain)
        return std::string(name);
    std::string out = "'";
    for (const char c : name) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// "$A$1:$C$4", or "$A$1" for one cell.
std::string absoluteRange(const RangeRef& r) {
    auto cell = [](const CellRef& c) { return "$" + columnLetters(c.col) + "$" + std::to_string(c.row); };
    if (r.first == r.last)
        return cell(r.first);
    return cell(r.first) + ":" + cell(r.last);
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

std::string colourHex(std::uint32_t packed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::uint32_t rgbValue = ((packed & 0xFF) << 16) | (packed & 0xFF00) | ((packed >> 16) & 0xFF);
    std::string out = "FF";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kHex[(rgbValue >> shift) & 0xF];
    return out;
}

// The cell formats of a workbook, in the order first used; 0 is the plain one.
class Styles final {
public:
    Styles() { id(CellFormat{}); }

    // The format's index, and whether it is new.
    std::pair<std::uint32_t, bool> id(const CellFormat& f) {
        const auto [it, added] = m_ids.try_emplace(f, static_cast<std::uint32_t>(m_list.size()));
        if (added)
            m_list.push_back(f);
        return {it->second, added};
    }

    std::string xml() const;

private:
    std::vector<CellFormat> m_list;
    std::unordered_map<CellFormat, std::uint32_t, CellFormatHash> m_ids;
};

// Index of key in a list of distinct keys, added at the end when new.
template <class Key> std::size_t indexIn(std::vector<Key>& keys, const Key& key) {
    const auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end())
        return static_cast<std::size_t>(it - keys.begin());
    keys.push_back(key);
    return keys.size() - 1;
}

std::string Styles::xml() const {
    using Font = std::tuple<bool, double, std::uint32_t>;
    using Border = std::tuple<Line, Line, Line, Line>; // left, right, top, bottom
    std::vector<std::string> numberFormats;
    std::vector<Font> fonts{{false, 11.0, 0u}};
    std::vector<std::uint32_t> fills;
    std::vector<Border> borders{{Line::None, Line::None, Line::None, Line::None}};
    struct Xf {
        std::size_t numFmt, font, fill, border;
        bool wrap;
        VAlign vertical;
    };
    std::vector<Xf> xfs;
    for (const CellFormat& f : m_list) {
        Xf x{};
        if (f.numberFormat == "@")
            x.numFmt = 49;
        else if (f.numberFormat != "General")
            x.numFmt = 164 + indexIn(numberFormats, f.numberFormat);
        x.font = indexIn(fonts, Font{f.bold, f.fontSize, f.fontColor});
        x.fill = f.fill ? 2 + indexIn(fills, *f.fill) : 0;
        x.border = indexIn(borders, Border{f.left, f.right, f.top, f.bottom});
        x.wrap = f.wrap;
        x.vertical = f.vertical;
        xfs.push_back(x);
    }

    std::string out;
    XmlStream xml([&](std::string_view chunk) { out.append(chunk); });
    xml.raw(kDeclaration).raw("<styleSheet xmlns=\"").raw(kMainNs).raw("\">");
    if (!numberFormats.empty()) {
        xml.raw("<numFmts count=\"").number(std::uint64_t{numberFormats.size()}).raw("\">");
        for (std::size_t i = 0; i < numberFormats.size(); ++i)
            xml.raw("<numFmt numFmtId=\"")
                .number(std::uint64_t{164 + i})
                .raw("\" formatCode=\"")
                .attr(numberFormats[i])
                .raw("\"/>");
        xml.raw("</numFmts>");
    }
    xml.raw("<fonts count=\"").number(std::uint64_t{fonts.size()}).raw("\">");
    for (const auto& [bold, size, colour] : fonts) {
        xml.raw("<font>");
        if (bold)
            xml.raw("<b/>");
        xml.raw("<sz val=\"").number(size).raw("\"/>");
        if (colour != 0)
            xml.raw("<color rgb=\"").raw(colourHex(colour)).raw("\"/>");
        else
            xml.raw("<color theme=\"1\"/>");
        xml.raw("<name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>");
    }
    xml.raw("</fonts><fills count=\"").number(std::uint64_t{2 + fills.size()}).raw("\">");
    xml.raw("<fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
            "patternType=\"gray125\"/></fill>");
    for (const std::uint32_t fill : fills)
        xml.raw("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"")
            .raw(colourHex(fill))
            .raw("\"/><bgColor indexed=\"64\"/></patternFill></fill>");
    xml.raw("</fills><borders count=\"").number(std::uint64_t{borders.size()}).raw("\">");
    for (const auto& [left, right, top, bottom] : borders) {
        xml.raw("<border>");
        for (const auto& [side, line] : {std::pair<std::string_view, Line>{"left", left},
                                         {"right", right},
                                         {"top", top},
                                         {"bottom", bottom}}) {
            xml.raw('<').raw(side);
            if (line == Line::None) {
                xml.raw("/>");
                continue;
            }
            xml.raw(" style=\"").raw(line == Line::Thin ? "thin" : "medium").raw("\"><color auto=\"1\"/></");
            xml.raw(side).raw('>');
        }
        xml.raw("<diagonal/></border>");
    }
    xml.raw(
           "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs><cellXfs count=\"")
        .number(std::uint64_t{xfs.size()})
        .raw("\">");
    for (const Xf& x : xfs) {
        xml.raw("<xf numFmtId=\"").number(std::uint64_t{x.numFmt});
        xml.raw("\" fontId=\"").number(std::uint64_t{x.font});
        xml.raw("\" fillId=\"").number(std::uint64_t{x.fill});
        xml.raw("\" borderId=\"").number(std::uint64_t{x.border}).raw("\" xfId=\"0\"");
        if (x.numFmt != 0)
            xml.raw(" applyNumberFormat=\"1\"");
        if (x.font != 0)
            xml.raw(" applyFont=\"1\"");
        if (x.fill != 0)
            xml.raw(" applyFill=\"1\"");
        if (x.border != 0)
            xml.raw(" applyBorder=\"1\"");
        if (!x.wrap && x.vertical == VAlign::Bottom) {
            xml.raw("/>");
            continue;
        }
        xml.raw(" applyAlignment=\"1\"><alignment");
        if (x.vertical != VAlign::Bottom)
            xml.raw(" vertical=\"").raw(x.vertical == VAlign::Top ? "top" : "center").raw('"');
        if (x.wrap)
            xml.raw(" wrapText=\"1\"");
        xml.raw("/></xf>");
    }
    xml.raw("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
            "builtinId=\"0\"/></cellStyles>"
            "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
            "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
    xml.flush();
    return out;
}

// A name the workbook defines for a sheet: its print area and titles, its filter.
struct DefinedName {
    std::string name; // without "_xlnm."
    std::size_t sheet = 0;
    std::string sheetName;
    std::string formula;
    bool hidden = false;
};

// What a sheet's page comes to, worked out before anything of it is written.
struct SheetPage {
    std::optional<PageLayout> layout;
};

// The texts a shared-string workbook keeps once, in the order first written.
class SharedStrings final {
public:
    std::uint32_t index(std::string_view s) {
        ++m_count;
        const auto [it, added] =
            m_ids.try_emplace(std::string(s), static_cast<std::uint32_t>(m_order.size()));
        if (added)
            m_order.push_back(&it->first);
        return it->second;
    }
    std::size_t count() const noexcept { return m_count; }
    const std::vector<const std::string*>& order() const noexcept { return m_order; }

private:
    std::unordered_map<std::string, std::uint32_t> m_ids;
    std::vector<const std::string*> m_order;
    std::size_t m_count = 0;
};

class Writer final {
public:
    Writer(const Workbook& book, std::filesystem::path target)
        : m_book(book), m_target(std::move(target)), m_shared(needsSharedStrings(book)) {}

    // The archive's own failures (a full disk, a part past 4 GiB) come out naming the file.
    void write(int fd) {
        try {
            writeArchive(fd);
        } catch (const WriteError& e) {
            fail(e.what());
        }
    }

    // The file on disk against what was written: its directory names every part with the
    // size and CRC it was given, and the local headers agree (the parts' bytes were checked as
    // they went out: every write is checked).
    void verify(const std::filesystem::path& file) const {
        int code = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!z)
            fail("the archive written cannot be read back");
        std::optional<std::string> bad;
        if (zip_get_num_entries(z, 0) != static_cast<zip_int64_t>(m_written.size()))
            bad = "the archive's directory";
        for (std::size_t i = 0; !bad && i < m_written.size(); ++i) {
            const ZipWriter::Entry& e = m_written[i];
            zip_stat_t st;
            if (zip_stat_index(z, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
                e.name != st.name || !(st.valid & ZIP_STAT_SIZE) || st.size != e.size ||
                !(st.valid & ZIP_STAT_COMP_SIZE) || st.comp_size != e.compressedSize ||
                !(st.valid & ZIP_STAT_CRC) || st.crc != e.crc)
                bad = e.name;
        }
        zip_close(z);
        if (bad)
            fail(*bad + " was not written whole");
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw Error(m_target.string() + ": cannot save: " + why);
    }

private:
    void writeArchive(int fd) {
        ZipWriter zip(fd, kDeflateLevel);
        const std::size_t sheets = m_book.sheetCount();
        std::vector<SheetPage> pages(sheets);
        for (std::size_t i = 1; i <= sheets; ++i) {
            const Worksheet& ws = m_book.sheet(i);
            checkSheetName(ws.name(), i);
            if (const auto& setup = ws.pageSetup()) {
                checkHeaderFooter(ws, setup->header, "header");
                checkHeaderFooter(ws, setup->footer, "footer");
                pages[i - 1].layout = pageLayout(ws, *setup);
            }
        }
        zip.addPart("[Content_Types].xml", contentTypes());
        zip.addPart("_rels/.rels", packageRels());
        zip.addPart("xl/_rels/workbook.xml.rels", workbookRels());
        for (std::size_t i = 1; i <= sheets; ++i) {
            zip.beginPart("xl/worksheets/sheet" + std::to_string(i) + ".xml");
            XmlStream xml([&zip](std::string_view chunk) { zip.write(chunk); });
            writeSheet(xml, m_book.sheet(i), i, pages[i - 1]);
            xml.flush();
            zip.endPart();
        }
        zip.addPart("xl/workbook.xml", workbookXml());
        if (m_shared) {
            zip.beginPart("xl/sharedStrings.xml");
            XmlStream xml([&zip](std::string_view chunk) { zip.write(chunk); });
            writeSharedStrings(xml);
            xml.flush();
            zip.endPart();
        }
        zip.addPart("xl/theme/theme1.xml", officeTheme());
        zip.addPart("xl/styles.xml", m_styles.xml());
        zip.addPart("docProps/core.xml", coreXml());
        zip.addPart("docProps/app.xml", appXml());
        zip.finish();
        m_written = zip.entries();
    }

    [[noreturn]] void failSheet(const std::string& name, const std::string& why) const {
        fail("sheet \"" + quoteForMessage(name) + "\": " + why);
    }

    [[noreturn]] void failCell(const Worksheet& ws, std::size_t row, std::size_t col,
                               const std::string& why) const {
        fail("sheet \"" + quoteForMessage(ws.name()) + "\", cell " + cellAddress({row, col}) + ": " + why);
    }

    void checkSheetName(const std::string& name, std::size_t index) const {
        if (name.empty())
            failSheet(name, "a sheet needs a name");
        if (utf8Length(name) > kMaxSheetName)
            failSheet(name, "Worksheet name exceeds Excel's limit of 31 characters.");
        if (name.find_first_of("[]:*?/\\") != std::string::npos)
            failSheet(name, "Worksheet name cannot contain invalid characters: '[ ] : * ? / \\'");
        if (name.front() == '\'' || name.back() == '\'')
            failSheet(name, "Worksheet name cannot start or end with an apostrophe.");
        // Excel tells names apart without case.
        for (std::size_t i = 1; i < index; ++i)
            if (asciiLower(m_book.sheet(i).name()) == asciiLower(name))
                failSheet(name, "Worksheet name is already in use.");
    }

    void checkHeaderFooter(const Worksheet& ws, const std::string& text, const char* what) const {
        if (utf8Length(text) > kMaxHeaderFooter)
            failSheet(ws.name(), std::string("the page ") + what + " is too long");
    }

    std::uint32_t styleId(const CellFormat& f) {
        const auto [id, added] = m_styles.id(f);
        if (added && f.numberFormat.size() > kMaxNumberFormat)
            fail("the number format \"" + quoteForMessage(f.numberFormat) + "\" is longer than " +
                 std::to_string(kMaxNumberFormat) + " characters");
        return id;
    }

    // The same, keyed by where the sheet keeps the format: most cells share a few.
    std::uint32_t cellStyle(const CellFormat& f) {
        if (&f == m_lastKey)
            return m_lastStyle;
        auto [it, added] = m_byAddress.try_emplace(&f, 0);
        if (added)
            it->second = styleId(f);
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

    void writeSheet(XmlStream& xml, const Worksheet& ws, std::size_t index, const SheetPage& page) {
        m_byAddress.clear();
        m_lastKey = nullptr;
        if (ws.storedRows() > kMaxRows)
            failCell(ws, ws.storedRows(), 1, "Worksheet row or column index out of range.");

        // Widths and whole-column formats.
        const std::uint32_t sheetDefault = styleId(ws.sheetFormat());
        std::vector<std::uint32_t> colDefault(kMaxCols + 1, sheetDefault);
        for (std::size_t col = 1; col <= kMaxCols; ++col)
            if (const auto f = ws.columnFormat(col))
                colDefault[col] = styleId(*f);
        std::vector<double> widths(kMaxCols + 1, kDefaultColumnWidth);
        for (const auto& [col, w] : ws.columnWidths())
            if (col >= 1 && col <= kMaxCols)
                widths[col] = w;

        RowPlan rows;
        rows.formatted = ws.formattedRows();
        if (page.layout)
            rows.heights = page.layout->rowHeights;
        rows.lastRow = std::max({ws.storedRows(), rows.formatted.empty() ? 0 : rows.formatted.back(),
                                 rows.heights.empty() ? 0 : rows.heights.rbegin()->first});
        std::vector<std::uint32_t> rowStyle(rows.formatted.size());
        for (std::size_t i = 0; i < rows.formatted.size(); ++i)
            if (const auto f = ws.rowFormat(rows.formatted[i]))
                rowStyle[i] = styleId(*f);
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
        if (page.layout)
            xml.raw("<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>");
        xml.raw("<dimension ref=\"").raw(extent.dimension).raw("\"/><sheetViews><sheetView ");
        if (index == m_book.activeIndex())
            xml.raw("tabSelected=\"1\" ");
        xml.raw("workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>");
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
            m_names.push_back({"_FilterDatabase", index, ws.name(),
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
        if (page.layout)
            writePageSetup(xml, ws, *ws.pageSetup(), *page.layout, index);
        xml.raw("</worksheet>");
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
        if (m_shared)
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
            if (m_shared) {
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
        out.anyData = m_shared ? anyRow : rowMin != kNone;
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
                if (withCells && m_shared) {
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
            if (m_shared) {
                xml.raw(" t=\"s\"><v>").number(std::uint64_t{m_strings.index(text)}).raw("</v></c>");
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
            m_names.push_back({"Print_Area", index, ws.name(), sheet + "!" + absoluteRange(*a), false});
            if (setup.titleRows > 0)
                m_names.push_back({"Print_Titles", index, ws.name(),
                                   sheet + "!$1:$" + std::to_string(std::min(setup.titleRows, kMaxRows)),
                                   false});
        }
    }

    void writeSharedStrings(XmlStream& xml) const {
        xml.raw(kDeclaration).raw("<sst xmlns=\"").raw(kMainNs).raw("\" count=\"");
        xml.number(std::uint64_t{m_strings.count()}).raw("\" uniqueCount=\"");
        xml.number(std::uint64_t{m_strings.order().size()}).raw("\">");
        for (const std::string* s : m_strings.order())
            xml.raw("<si><t")
                .raw(keepsSpace(*s) ? " xml:space=\"preserve\">" : ">")
                .text(*s)
                .raw("</t></si>");
        xml.raw("</sst>");
    }

    // The names in the order Excel keeps them: by name, then by the sheet as formulas quote it,
    // without case.
    std::vector<DefinedName> sortedNames() const {
        std::vector<DefinedName> names = m_names;
        std::stable_sort(names.begin(), names.end(), [](const DefinedName& a, const DefinedName& b) {
            const std::string an = asciiLower(a.name), bn = asciiLower(b.name);
            if (an != bn)
                return an < bn;
            return asciiLower(quotedSheetName(a.sheetName)) < asciiLower(quotedSheetName(b.sheetName));
        });
        return names;
    }

    std::string workbookXml() const {
        std::string out;
        XmlStream xml([&](std::string_view chunk) { out.append(chunk); });
        xml.raw(kDeclaration)
            .raw("<workbook xmlns=\"")
            .raw(kMainNs)
            .raw("\" xmlns:r=\"")
            .raw(kRelNs)
            .raw("\">");
        xml.raw("<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
                "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" "
                "yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"");
        if (m_book.activeIndex() > 1)
            xml.raw(" activeTab=\"").number(std::uint64_t{m_book.activeIndex() - 1}).raw('"');
        xml.raw("/></bookViews><sheets>");
        for (std::size_t i = 1; i <= m_book.sheetCount(); ++i) {
            xml.raw("<sheet name=\"")
                .attr(m_book.sheet(i).name())
                .raw("\" sheetId=\"")
                .number(std::uint64_t{i});
            xml.raw("\" r:id=\"rId").number(std::uint64_t{i}).raw("\"/>");
        }
        xml.raw("</sheets>");
        const auto names = sortedNames();
        if (!names.empty()) {
            xml.raw("<definedNames>");
            for (const DefinedName& n : names) {
                xml.raw("<definedName name=\"_xlnm.").attr(n.name).raw("\" localSheetId=\"");
                xml.number(std::uint64_t{n.sheet - 1}).raw(n.hidden ? "\" hidden=\"1\">" : "\">");
                xml.text(n.formula).raw("</definedName>");
            }
            xml.raw("</definedNames>");
        }
        xml.raw("<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>");
        xml.flush();
        return out;
    }

    std::string contentTypes() const {
        std::string out(kDeclaration);
        out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" "
               "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/docProps/app.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
               "<Override PartName=\"/docProps/core.xml\" "
               "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
               "<Override PartName=\"/xl/styles.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
               "<Override PartName=\"/xl/theme/theme1.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
               "<Override PartName=\"/xl/workbook.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
        for (std::size_t i = 1; i <= m_book.sheetCount(); ++i)
            out +=
                "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
                ".xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        if (m_shared)
            out += "<Override PartName=\"/xl/sharedStrings.xml\" "
                   "ContentType=\"application/"
                   "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        return out + "</Types>";
    }

    static std::string relationship(std::size_t id, std::string_view type, std::string_view target) {
        return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + std::string(type) +
               "\" Target=\"" + std::string(target) + "\"/>";
    }

    static std::string packageRels() {
        std::string out(kDeclaration);
        out += "<Relationships xmlns=\"" + std::string(kPkgRelNs) + "\">";
        out += relationship(1, std::string(kRelNs) + "/officeDocument", "xl/workbook.xml");
        out += relationship(2, std::string(kPkgRelNs) + "/metadata/core-properties", "docProps/core.xml");
        out += relationship(3, std::string(kRelNs) + "/extended-properties", "docProps/app.xml");
        return out + "</Relationships>";
    }

    std::string workbookRels() const {
        std::string out(kDeclaration);
        out += "<Relationships xmlns=\"" + std::string(kPkgRelNs) + "\">";
        const std::size_t n = m_book.sheetCount();
        for (std::size_t i = 1; i <= n; ++i)
            out += relationship(i, std::string(kRelNs) + "/worksheet",
                                "worksheets/sheet" + std::to_string(i) + ".xml");
        out += relationship(n + 1, std::string(kRelNs) + "/theme", "theme/theme1.xml");
        out += relationship(n + 2, std::string(kRelNs) + "/styles", "styles.xml");
        if (m_shared)
            out += relationship(n + 3, std::string(kRelNs) + "/sharedStrings", "sharedStrings.xml");
        return out + "</Relationships>";
    }

    static std::string coreXml() {
        char stamp[32] = "1980-01-01T00:00:00Z";
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        if (gmtime_r(&now, &utc))
            std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        std::string out(kDeclaration);
        out += "<cp:coreProperties "
               "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
               "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator></dc:creator>"
               "<cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">";
        out += stamp;
        out += "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">";
        out += stamp;
        return out + "</dcterms:modified></cp:coreProperties>";
    }

    std::string appXml() const {
        std::vector<std::string> titles;
        for (const DefinedName& n : sortedNames())
            if (!n.hidden)
                titles.push_back(quotedSheetName(n.sheetName) + "!" + n.name);
        const std::size_t sheets = m_book.sheetCount();
        std::string out;
        XmlStream xml([&](std::string_view chunk) { out.append(chunk); });
        xml.raw(kDeclaration);
        xml.raw("<Properties "
                "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
                "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                "<Application>Microsoft "
                "Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
                "<HeadingPairs><vt:vector size=\"")
            .raw(titles.empty() ? "2" : "4")
            .raw("\" "
                 "baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></"
                 "vt:variant><vt:variant><vt:i4>")
            .number(std::uint64_t{sheets})
            .raw("</vt:i4></vt:variant>");
        if (!titles.empty())
            xml.raw("<vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant><vt:variant><vt:i4>")
                .number(std::uint64_t{titles.size()})
                .raw("</vt:i4></vt:variant>");
        xml.raw("</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"")
            .number(std::uint64_t{sheets + titles.size()})
            .raw("\" baseType=\"lpstr\">");
        for (std::size_t i = 1; i <= sheets; ++i)
            xml.raw("<vt:lpstr>").text(m_book.sheet(i).name()).raw("</vt:lpstr>");
        for (const std::string& t : titles)
            xml.raw("<vt:lpstr>").text(t).raw("</vt:lpstr>");
        xml.raw("</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
                "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
                "<AppVersion>12.0000</AppVersion></Properties>");
        xml.flush();
        return out;
    }

    const Workbook& m_book;
    std::filesystem::path m_target;
    bool m_shared;
    Styles m_styles;
    SharedStrings m_strings;
    std::vector<DefinedName> m_names;
    std::vector<ZipWriter::Entry> m_written;
    std::unordered_map<const CellFormat*, std::uint32_t> m_byAddress;
    const CellFormat* m_lastKey = nullptr;
    std::uint32_t m_lastStyle = 0;
    std::string m_scratch;
};

} // namespace

void saveXlsx(const Workbook& book, const std::filesystem::path& path) {
    FileReplacement file(path);
    Writer w(book, path);
    {
        const int fd = ::open(file.temporary().c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            w.fail(std::strerror(errno));
        try {
            w.write(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            w.fail(std::strerror(errno));
    }
    w.verify(file.temporary());
    file.commit();
}

} // namespace tw::sheet
