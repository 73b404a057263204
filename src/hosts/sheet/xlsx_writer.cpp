#include "hosts/sheet/xlsx.h"

#include "common/a1.h"
#include "common/errors.h"
#include "common/file_replace.h"
#include "common/utf8.h"
#include "hosts/sheet/workbook.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::sheet {
namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const noexcept { lxw_workbook_free(wb); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

// Excel's longest number format; libxlsxwriter would cut a longer one silently.
constexpr std::size_t kMaxNumberFormat = LXW_FORMAT_FIELD_LEN - 1;

lxw_color_t toLxwColor(std::uint32_t packed) {
    const lxw_color_t r = packed & 0xFF, g = (packed >> 8) & 0xFF, b = (packed >> 16) & 0xFF;
    const lxw_color_t c = (r << 16) | (g << 8) | b;
    // libxlsxwriter reads 0 as "no colour".
    return c == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : c;
}

uint8_t toLxwLine(Line l) {
    switch (l) {
    case Line::None:
        return LXW_BORDER_NONE;
    case Line::Thin:
        return LXW_BORDER_THIN;
    case Line::Medium:
        return LXW_BORDER_MEDIUM;
    }
    return LXW_BORDER_NONE;
}

// Characters an XML part cannot carry (or, for CR, carries only to have a reader turn it into
// LF), which Excel writes as "_xHHHH_".
bool needsXlsxEscape(char32_t c) {
    return (c < 0x20 && c != U'\t' && c != U'\n') || c == 0xFFFE || c == 0xFFFF;
}

bool isHexDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

// "_xHHHH_" at i: what a reader takes for an escaped character.
template <class Text> bool escapePatternAt(const Text& t, std::size_t i) {
    return t[i] == '_' && i + 6 < t.size() && t[i + 1] == 'x' &&
           isHexDigit(static_cast<char32_t>(t[i + 2])) && isHexDigit(static_cast<char32_t>(t[i + 3])) &&
           isHexDigit(static_cast<char32_t>(t[i + 4])) && isHexDigit(static_cast<char32_t>(t[i + 5])) &&
           t[i + 6] == '_';
}

bool hasEscapePattern(const std::string& s) {
    for (std::size_t i = s.find("_x"); i != std::string::npos; i = s.find("_x", i + 1))
        if (escapePatternAt(s, i))
            return true;
    return false;
}

// Whether a text of the book holds a literal "_xHHHH_". Its escaped underscore is read back by
// openpyxl only from the shared string table, not from a string written inline in the sheet.
bool needsSharedStrings(const Workbook& book) {
    for (std::size_t i = 1; i <= book.sheetCount(); ++i) {
        const Worksheet& ws = book.sheet(i);
        for (std::size_t row = 1; row <= ws.storedRows(); ++row)
            for (std::size_t col = 1; col <= ws.storedCols(row); ++col)
                if (const Value& v = ws.value(row, col); v.isText() && hasEscapePattern(v.text()))
                    return true;
    }
    return false;
}

// A text as Excel stores it: such characters escaped, and a literal "_xHHHH_" with its
// underscore escaped, or a reader would take it for an escaped character.
std::string escapeForXlsx(const std::string& s) {
    const bool plain = s.find("_x") == std::string::npos && std::none_of(s.begin(), s.end(), [](char ch) {
                           const auto b = static_cast<unsigned char>(ch);
                           return b < 0x20 || b == 0xEF; // 0xEF leads U+FFFE and U+FFFF
                       });
    if (plain)
        return s;
    const std::u32string t = decodeUtf8(s);
    std::string out;
    out.reserve(s.size() + 16);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (escapePatternAt(t, i) || needsXlsxEscape(c)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(c));
            out += buf;
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

// What the engine put in the archive, checked from its directory alone: every part it names
// is there, its local header agrees with the directory (sizes and CRC), and no XML part is
// empty. The parts' contents were checked as they were written (the sheets' streams); inflating
// them all again would double the save. The first part found wrong is returned.
std::optional<std::string> badPart(const std::filesystem::path& file, std::size_t sheets) {
    int code = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z)
        return std::string("the archive");
    std::optional<std::string> bad;
    std::vector<std::string> expected = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                         "xl/_rels/workbook.xml.rels", "xl/styles.xml"};
    for (std::size_t i = 1; i <= sheets; ++i)
        expected.push_back("xl/worksheets/sheet" + std::to_string(i) + ".xml");
    for (const std::string& name : expected) {
        zip_stat_t st;
        if (zip_stat(z, name.c_str(), ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_CRC) || st.size == 0) {
            bad = name;
            break;
        }
    }
    zip_close(z);
    return bad;
}

class Writer final {
public:
    Writer(const Workbook& book, std::filesystem::path target, const std::filesystem::path& tmp)
        : m_book(book), m_target(std::move(target)) {
        // The engine's own temporary files go beside the new file, on the disk it fills.
        m_tmpdir = tmp.parent_path().string();
        lxw_workbook_options options{};
        options.tmpdir = m_tmpdir.data();
        // Rows go straight to the sheet's stream as they are written, with their strings inline:
        // the engine holds one row, not a second copy of the workbook.
        options.constant_memory = needsSharedStrings(book) ? LXW_FALSE : LXW_TRUE;
        m_wb.reset(workbook_new_opt(tmp.c_str(), &options));
        if (!m_wb)
            fail("out of memory");
        m_plain = workbook_add_format(m_wb.get());
    }

    void writeAll() {
        for (std::size_t i = 1; i <= m_book.sheetCount(); ++i)
            writeSheet(m_book.sheet(i), i == m_book.activeIndex());
    }

    void close(const std::filesystem::path& written) {
        // The engine does not notice a failed write to a sheet's stream (a full disk, a file
        // size limit) and would zip what it has: each stream is checked before it is zipped.
        for (std::size_t i = 0; i < m_sheets.size(); ++i) {
            FILE* stream = m_sheets[i]->optimize_tmpfile;
            errno = 0;
            if (stream && (std::fflush(stream) != 0 || std::ferror(stream))) {
                const int cause = errno;
                fail("xl/worksheets/sheet" + std::to_string(i + 1) +
                     ".xml was not written whole: " + std::strerror(cause != 0 ? cause : likelyWriteFault()));
            }
        }
        errno = 0;
        const lxw_error err = workbook_close(m_wb.release());
        const int cause = errno;
        // The engine names its own step ("Zip generic error"); the system's cause says more.
        if (err != LXW_NO_ERROR)
            fail(cause != 0 ? std::strerror(cause) : lxw_strerror(err));
        if (const auto part = badPart(written, m_sheets.size()))
            fail(*part + " was not written whole: " + std::strerror(cause != 0 ? cause : likelyWriteFault()));
    }

    // Why the engine's temporary files came out short when it kept no errno: a full disk, or a
    // limit on the size of the process's files.
    int likelyWriteFault() const {
        struct statvfs fs {};
        if (::statvfs(m_tmpdir.c_str(), &fs) == 0 && fs.f_bavail == 0)
            return ENOSPC;
        rlimit lim{};
        if (::getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
            return EFBIG;
        return EIO;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw Error(m_target.string() + ": cannot save: " + why);
    }

    [[noreturn]] void failCell(const Worksheet& ws, std::size_t row, std::size_t col,
                               const std::string& why) const {
        fail("sheet \"" + quoteForMessage(ws.name()) + "\", cell " + cellAddress({row, col}) + ": " + why);
    }

    void check(lxw_error err, const Worksheet& ws, std::size_t row, std::size_t col) const {
        if (err != LXW_NO_ERROR)
            failCell(ws, row, col, lxw_strerror(err));
    }

    // One lxw_format per distinct CellFormat.
    lxw_format* lxwFormat(const CellFormat& f) {
        if (f == CellFormat{})
            return m_plain;
        if (const auto it = m_formats.find(f); it != m_formats.end())
            return it->second;
        if (f.numberFormat.size() > kMaxNumberFormat)
            fail("the number format \"" + quoteForMessage(f.numberFormat) + "\" is longer than " +
                 std::to_string(kMaxNumberFormat) + " characters");
        lxw_format* x = workbook_add_format(m_wb.get());
        if (!x)
            fail("out of memory");
        if (f.numberFormat == "@")
            format_set_num_format_index(x, 49);
        else if (f.numberFormat != "General")
            format_set_num_format(x, f.numberFormat.c_str());
        if (f.bold)
            format_set_bold(x);
        if (f.fontSize != 11)
            format_set_font_size(x, f.fontSize);
        if (f.fontColor != 0)
            format_set_font_color(x, toLxwColor(f.fontColor));
        if (f.fill) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, toLxwColor(*f.fill));
        }
        if (f.wrap)
            format_set_text_wrap(x);
        format_set_top(x, toLxwLine(f.top));
        format_set_bottom(x, toLxwLine(f.bottom));
        format_set_left(x, toLxwLine(f.left));
        format_set_right(x, toLxwLine(f.right));
        m_formats.emplace(f, x);
        return x;
    }

    // The same, keyed by where the sheet keeps the format: most cells share a few.
    lxw_format* cellFormat(const CellFormat& f) {
        if (&f == m_lastKey)
            return m_lastFormat;
        auto [it, added] = m_byAddress.try_emplace(&f, nullptr);
        if (added)
            it->second = lxwFormat(f);
        m_lastKey = &f;
        m_lastFormat = it->second;
        return it->second;
    }

    lxw_format* optionalFormat(const std::optional<CellFormat>& f) { return f ? lxwFormat(*f) : nullptr; }

    void writeSheet(const Worksheet& ws, bool active) {
        m_byAddress.clear();
        m_lastKey = nullptr;
        const std::string name = ws.name();
        if (const lxw_error err = workbook_validate_sheet_name(m_wb.get(), name.c_str()))
            fail("sheet \"" + quoteForMessage(name) + "\": " + lxw_strerror(err));
        lxw_worksheet* sh = workbook_add_worksheet(m_wb.get(), name.c_str());
        if (!sh)
            fail("sheet \"" + quoteForMessage(name) + "\": cannot be added");
        m_sheets.push_back(sh);
        if (active)
            worksheet_activate(sh);

        lxw_format* const sheetDefault = lxwFormat(ws.sheetFormat());
        std::vector<lxw_format*> colDefault(kMaxCols + 1, sheetDefault);
        writeColumns(ws, sh, colDefault);
        // Page setup before any row; the heights it gives rows are set with the rows below.
        std::map<std::size_t, double> heights;
        if (const auto& setup = ws.pageSetup())
            heights = writePageSetup(ws, *setup, sh);

        // Merges and the filter before any row: the engine only records them (merges with no
        // text or format), and in its row-by-row mode refuses anything above the row it writes.
        if (const auto& f = ws.autoFilter())
            check(worksheet_autofilter(
                      sh, static_cast<lxw_row_t>(f->first.row - 1), static_cast<lxw_col_t>(f->first.col - 1),
                      static_cast<lxw_row_t>(f->last.row - 1), static_cast<lxw_col_t>(f->last.col - 1)),
                  ws, f->first.row, f->first.col);
        for (const RangeRef& m : ws.merges()) {
            const auto row = static_cast<lxw_row_t>(m.first.row - 1);
            const auto col = static_cast<lxw_col_t>(m.first.col - 1);
            check(worksheet_merge_range(sh, row, col, static_cast<lxw_row_t>(m.last.row - 1),
                                        static_cast<lxw_col_t>(m.last.col - 1), "", nullptr),
                  ws, m.first.row, m.first.col);
            // The engine counts only a merge's far corner into the used range.
            sh->dim_rowmin = std::min(sh->dim_rowmin, row);
            sh->dim_colmin = std::min(sh->dim_colmin, col);
        }

        // Rows strictly in order, each row's own format and height before its cells.
        const std::vector<std::size_t> formatted = ws.formattedRows();
        auto nextFormatted = formatted.begin();
        auto nextHeight = heights.begin();
        const std::size_t lastRow = std::max({ws.storedRows(), formatted.empty() ? 0 : formatted.back(),
                                              heights.empty() ? 0 : heights.rbegin()->first});
        for (std::size_t row = 1; row <= lastRow; ++row) {
            lxw_format* rowDefault = nullptr;
            const bool hasFormat = nextFormatted != formatted.end() && *nextFormatted == row;
            const bool hasHeight = nextHeight != heights.end() && nextHeight->first == row;
            if (hasFormat) {
                ++nextFormatted;
                rowDefault = optionalFormat(ws.rowFormat(row));
            }
            double height = LXW_DEF_ROW_HEIGHT;
            if (hasHeight)
                height = (nextHeight++)->second;
            if (hasFormat || hasHeight)
                check(worksheet_set_row(sh, static_cast<lxw_row_t>(row - 1), height, rowDefault), ws, row, 1);
            const std::size_t cols = ws.storedCols(row);
            for (std::size_t col = 1; col <= cols; ++col)
                writeCell(ws, sh, row, col, rowDefault ? rowDefault : colDefault[col]);
        }
    }

    // The printed page: paper, orientation, one page wide, the title rows on every page, the print
    // area, header and footer, and rows tall enough for their wrapped lines. Gridlines stay off
    // the paper, as the engine leaves them.
    // The sheet's page setup; returns the heights it gives rows, which the engine takes only as
    // each row is written.
    std::map<std::size_t, double> writePageSetup(const Worksheet& ws, const PageSetup& setup,
                                                 lxw_worksheet* sh) {
        const PageLayout page = pageLayout(ws, setup);
        worksheet_set_paper(sh, setup.paper == Paper::Letter ? 1 : 9);
        if (page.landscape)
            worksheet_set_landscape(sh);
        else
            worksheet_set_portrait(sh);
        worksheet_fit_to_pages(sh, 1, 0);
        if (page.printArea && setup.titleRows > 0)
            check(worksheet_repeat_rows(sh, 0, static_cast<lxw_row_t>(setup.titleRows - 1)), ws, 1, 1);
        if (const auto& a = page.printArea)
            check(worksheet_print_area(
                      sh, static_cast<lxw_row_t>(a->first.row - 1), static_cast<lxw_col_t>(a->first.col - 1),
                      static_cast<lxw_row_t>(a->last.row - 1), static_cast<lxw_col_t>(a->last.col - 1)),
                  ws, a->first.row, a->first.col);
        if (!setup.header.empty() && worksheet_set_header(sh, setup.header.c_str()) != LXW_NO_ERROR)
            fail("sheet \"" + quoteForMessage(ws.name()) + "\": the page header is too long");
        if (!setup.footer.empty() && worksheet_set_footer(sh, setup.footer.c_str()) != LXW_NO_ERROR)
            fail("sheet \"" + quoteForMessage(ws.name()) + "\": the page footer is too long");
        return page.rowHeights;
    }

    // Widths and whole-column formats, as runs of equal columns.
    void writeColumns(const Worksheet& ws, lxw_worksheet* sh, std::vector<lxw_format*>& colDefault) {
        // A whole-column format is no cell: the sheet's dimension (its used range, which readers
        // size themselves by) must not grow to the last column for it.
        const lxw_col_t colMin = sh->dim_colmin, colMax = sh->dim_colmax;
        setColumns(ws, sh, colDefault);
        sh->dim_colmin = colMin;
        sh->dim_colmax = colMax;
    }

    void setColumns(const Worksheet& ws, lxw_worksheet* sh, std::vector<lxw_format*>& colDefault) {
        std::vector<double> widths(kMaxCols + 1, kDefaultColumnWidth);
        for (const auto& [col, w] : ws.columnWidths())
            if (col >= 1 && col <= kMaxCols)
                widths[col] = w;
        for (std::size_t col = 1; col <= kMaxCols; ++col)
            if (const auto f = ws.columnFormat(col))
                colDefault[col] = lxwFormat(*f);
        std::size_t start = 1;
        for (std::size_t col = 2; col <= kMaxCols + 1; ++col) {
            if (col <= kMaxCols && widths[col] == widths[start] && colDefault[col] == colDefault[start])
                continue;
            if (widths[start] != kDefaultColumnWidth || colDefault[start] != m_plain)
                check(worksheet_set_column(sh, static_cast<lxw_col_t>(start - 1),
                                           static_cast<lxw_col_t>(col - 2), widths[start],
                                           colDefault[start] == m_plain ? nullptr : colDefault[start]),
                      ws, 1, start);
            start = col;
        }
    }

    void writeCell(const Worksheet& ws, lxw_worksheet* sh, std::size_t row, std::size_t col,
                   lxw_format* positionDefault) {
        const Value& v = ws.value(row, col);
        lxw_format* const fmt = cellFormat(ws.format(row, col));
        const auto r = static_cast<lxw_row_t>(row - 1);
        const auto c = static_cast<lxw_col_t>(col - 1);
        switch (v.kind()) {
        case Value::Kind::Empty:
            // A blank cell is written only to keep a format its row or column would not give it.
            if (fmt != positionDefault)
                check(worksheet_write_blank(sh, r, c, fmt), ws, row, col);
            return;
        case Value::Kind::Number:
            if (!std::isfinite(v.number()))
                failCell(ws, row, col, "the number " + v.toText() + " cannot be stored in a workbook");
            check(worksheet_write_number(sh, r, c, v.number(), fmt), ws, row, col);
            return;
        case Value::Kind::Bool:
            check(worksheet_write_boolean(sh, r, c, v.boolean() ? 1 : 0, fmt), ws, row, col);
            return;
        case Value::Kind::Text: {
            const std::string& s = v.text();
            if (!isValidUtf8(s))
                failCell(ws, row, col, "the text is not valid UTF-8");
            check(worksheet_write_string(sh, r, c, escapeForXlsx(s).c_str(), fmt), ws, row, col);
            return;
        }
        case Value::Kind::Array:
            failCell(ws, row, col, "a table cannot be stored in one cell");
        }
    }

    const Workbook& m_book;
    std::filesystem::path m_target;
    std::string m_tmpdir;
    WorkbookPtr m_wb;
    std::vector<lxw_worksheet*> m_sheets;
    lxw_format* m_plain = nullptr;
    std::unordered_map<CellFormat, lxw_format*, CellFormatHash> m_formats;
    std::unordered_map<const CellFormat*, lxw_format*> m_byAddress;
    const CellFormat* m_lastKey = nullptr;
    lxw_format* m_lastFormat = nullptr;
};

// libxlsxwriter prints its own "[ERROR]" lines to stderr beside the codes it returns; the error
// made of those codes names the file and the cause, so the library's lines are kept from the
// user's terminal while it works. Only the C stream it writes to is swapped; std::cerr and the
// descriptor stay as they are.
class LibraryLinesQuiet final {
public:
    LibraryLinesQuiet() : m_null(std::fopen("/dev/null", "w")), m_stderr(stderr) {
        if (m_null)
            stderr = m_null;
    }
    ~LibraryLinesQuiet() {
        stderr = m_stderr;
        if (m_null)
            std::fclose(m_null);
    }
    LibraryLinesQuiet(const LibraryLinesQuiet&) = delete;
    LibraryLinesQuiet& operator=(const LibraryLinesQuiet&) = delete;

private:
    std::FILE* m_null;
    std::FILE* m_stderr;
};

} // namespace

void saveXlsx(const Workbook& book, const std::filesystem::path& path) {
    const LibraryLinesQuiet quiet;
    FileReplacement file(path);
    Writer w(book, path, file.temporary());
    w.writeAll();
    w.close(file.temporary());
    file.commit();
}

} // namespace tw::sheet
