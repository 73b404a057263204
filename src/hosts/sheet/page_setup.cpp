#include "hosts/sheet/page_setup.h"

#include "common/a1.h"
#include "common/utf8.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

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

// The last kept byte of a text cut to at most n bytes, at the start of a character.
std::string cutAt(std::string_view text, std::size_t n) {
    if (text.size() <= n)
        return std::string(text);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return std::string(text.substr(0, n));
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

} // namespace tw::sheet
