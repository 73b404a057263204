#include "hosts/sheet/page_setup.h"

#include "common/utf8.h"
#include "hosts/sheet/text_width.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace tw::sheet {
namespace {

// The territories whose locales print on Letter.
constexpr std::array<std::string_view, 13> kLetterTerritories = {"US", "CA", "MX", "PH", "PR", "CL", "CO",
                                                                 "VE", "CR", "GT", "NI", "PA", "SV"};

// The locale's name as the C library would choose it for LC_PAPER.
std::string paperLocaleName() {
    for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* v = std::getenv(var); v && *v)
            return v;
    return "C";
}

// "en_US.UTF-8@euro" -> "US".
std::string_view territory(std::string_view name) {
    const std::size_t us = name.find('_');
    if (us == std::string_view::npos)
        return {};
    name.remove_prefix(us + 1);
    return name.substr(0, name.find_first_of(".@"));
}

// Letter is 216 mm wide, A4 210 mm.
constexpr int kLetterWidthMm = 216;

// Paper widths in inches, less the workbook's default left and right margins of 0.7 inches, at 96
// pixels to the inch: what a portrait page prints across.
double portraitPixels(Paper p) {
    const double inches = p == Paper::Letter ? 8.5 : 210 / 25.4;
    return (inches - 1.4) * 96;
}

// A column width in characters as the pixels it takes at the default font.
double columnPixels(double width) {
    return width <= 0 ? 0 : std::floor(width * 7 + 5);
}

// One line of a text in points, at a font size: 15 for the default 11.
double lineHeight(double fontSize) {
    return std::ceil(fontSize * 15 / 11 * 4) / 4;
}

// Excel's tallest row, and the height of a row the sheet does not size (sheetFormatPr).
constexpr double kMaxRowHeight = 409;
constexpr double kDefaultRowHeight = 15;

// The room a column gives its text, in characters of the default font: the margins the auto fit
// adds are not for text.
constexpr double kCellMargin = 0.71;
// A text the auto fit made exactly as wide as its column, rounded, still fits.
constexpr double kFitSlack = 0.05;

// The last kept byte of a text cut to at most n bytes, at the start of a character.
std::string cutAt(std::string_view text, std::size_t n) {
    if (text.size() <= n)
        return std::string(text);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return std::string(text.substr(0, n));
}

std::uint64_t cellKey(std::size_t row, std::size_t col) {
    return (static_cast<std::uint64_t>(row) << 16) | col;
}

} // namespace

Paper localePaper() {
    if (locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr))) {
        // glibc gives the paper's width in millimetres as the pointer's value.
        const auto width =
            static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
        freelocale(loc);
        return width == kLetterWidthMm ? Paper::Letter : Paper::A4;
    }
    // A locale that is named but not installed: its territory says the paper.
    const std::string name = paperLocaleName();
    const std::string_view t = territory(name);
    return std::find(kLetterTerritories.begin(), kLetterTerritories.end(), t) != kLetterTerritories.end()
               ? Paper::Letter
               : Paper::A4;
}

std::string headerFooterLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

PageSetup printSetup(std::string_view designName, std::size_t titleRows) {
    PageSetup s;
    s.paper = localePaper();
    s.titleRows = titleRows;
    // The format takes 255 characters a header; a longer file name is cut, the sheet's name kept.
    const std::string design = designName.empty() ? "&F" : headerFooterLiteral(cutAt(designName, 200));
    s.header = "&L" + design + "&R&A";
    s.footer = "&L&D&Rpage &P of &N";
    return s;
}

void setUpPrinting(const Workbook& book, Worksheet& ws, std::size_t titleRows) {
    ws.setPageSetup(
        printSetup(book.source().empty() ? std::string() : book.source().filename().string(), titleRows));
}

std::size_t wrappedLines(std::string_view text, double width, const CellFormat& format) {
    const double room = std::max(1.0, width - kCellMargin);
    if (shownWidthBound(text, format) <= room + kFitSlack && text.find('\n') == std::string_view::npos)
        return 1;
    std::size_t lines = 1;
    double used = 0;
    auto place = [&](std::string_view piece) {
        double w = shownWidth(piece, format);
        if (used > 0 && used + w > room + kFitSlack) {
            ++lines;
            used = 0;
        }
        for (; w > room + kFitSlack; w -= room)
            ++lines;
        used += w;
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            place(text.substr(from, i - from));
            ++lines;
            used = 0;
            from = i + 1;
        } else if (text[i] == ',' || text[i] == ' ') {
            place(text.substr(from, i + 1 - from));
            from = i + 1;
        }
    }
    place(text.substr(from));
    return lines;
}

namespace {

// Excel's longest header or footer.
constexpr std::size_t kMaxHeaderFooter = 255;

// n in "$n", the digits only.
std::optional<std::size_t> rowNumber(std::string_view s) {
    if (s.size() < 2 || s[0] != '$' || s.size() > 9)
        return std::nullopt;
    std::size_t n = 0;
    for (const char c : s.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

// The last title row of "'Sheet'!$1:$3" (also among columns: "...!$A:$B,...!$1:$3"); nothing
// unless the rows start at row 1.
std::optional<std::size_t> titleRowsOf(std::string_view titles) {
    while (!titles.empty()) {
        const std::size_t comma = titles.rfind(',');
        std::string_view piece = titles.substr(comma == std::string_view::npos ? 0 : comma + 1);
        titles = comma == std::string_view::npos ? std::string_view() : titles.substr(0, comma);
        if (const std::size_t bang = piece.rfind('!'); bang != std::string_view::npos)
            piece.remove_prefix(bang + 1);
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos)
            continue;
        const auto first = rowNumber(piece.substr(0, colon)), last = rowNumber(piece.substr(colon + 1));
        if (first == 1 && last && *last >= 1 && *last <= kMaxRows)
            return last;
    }
    return std::nullopt;
}

std::string headerFooterOrEmpty(std::string_view text) {
    return text.size() <= kMaxHeaderFooter && isValidUtf8(text) ? std::string(text) : std::string();
}

} // namespace

std::optional<PageSetup> recordedPageSetup(std::string_view paperSize, std::string_view header,
                                           std::string_view footer, std::string_view printTitles) {
    PageSetup s;
    s.paper = paperSize == "1" ? Paper::Letter : Paper::A4;
    s.titleRows = titleRowsOf(printTitles).value_or(0);
    s.header = headerFooterOrEmpty(header);
    s.footer = headerFooterOrEmpty(footer);
    if (s.titleRows == 0 && s.header.empty() && s.footer.empty())
        return std::nullopt;
    return s;
}

PageLayout pageLayout(const Worksheet& ws, const PageSetup& setup) {
    PageLayout out;
    std::size_t lastRow = 0, lastCol = 0;
    for (std::size_t r = 1; r <= ws.storedRows(); ++r)
        for (std::size_t c = 1; c <= ws.storedCols(r); ++c)
            if (!ws.value(r, c).isEmpty()) {
                lastRow = std::max(lastRow, r);
                lastCol = std::max(lastCol, c);
            }
    std::unordered_set<std::uint64_t> merged;
    for (const RangeRef& m : ws.merges()) {
        lastRow = std::max(lastRow, m.last.row);
        lastCol = std::max(lastCol, m.last.col);
        for (std::size_t r = m.first.row; r <= m.last.row; ++r)
            for (std::size_t c = m.first.col; c <= m.last.col; ++c)
                merged.insert(cellKey(r, c));
    }
    if (lastRow == 0)
        return out;
    out.printArea = RangeRef{{1, 1}, {lastRow, lastCol}};

    double pixels = 0;
    for (std::size_t c = 1; c <= lastCol; ++c)
        pixels += columnPixels(ws.columnWidth(c));
    out.landscape = pixels > portraitPixels(setup.paper);

    // A merged cell spreads its lines over its rows; only single cells set a row's height.
    for (std::size_t r = 1; r <= std::min(lastRow, ws.storedRows()); ++r) {
        double height = 0;
        bool wraps = false;
        for (std::size_t c = 1; c <= ws.storedCols(r); ++c) {
            const auto v = ws.peek(r, c);
            if (v.kind == Value::Kind::Empty || merged.contains(cellKey(r, c)))
                continue;
            const CellFormat& f = ws.format(r, c);
            // Only a text runs over its lines: a number or truth value shows on one.
            const std::size_t lines =
                f.wrap && v.kind == Value::Kind::Text ? wrappedLines(v.text, ws.columnWidth(c), f) : 1;
            wraps = wraps || lines > 1;
            height = std::max(height, static_cast<double>(lines) * lineHeight(f.fontSize));
        }
        // A row of a larger font is given its height too: with its cells wrapped, a spreadsheet
        // leaves it at the default and cuts the text's top.
        if (wraps || height > kDefaultRowHeight)
            out.rowHeights[r] = std::min(height, kMaxRowHeight);
    }
    return out;
}

} // namespace tw::sheet
