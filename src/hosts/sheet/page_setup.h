#pragma once
// What a sheet keeps for printing: the paper, the title rows repeated on every page, the header
// and footer. The rest of the page (page_layout.h) is derived from the sheet's contents when it
// is saved, so it stays true after later edits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::sheet {

class Workbook;
class Worksheet;

enum class Paper : std::uint8_t { A4, Letter };

struct PageSetup {
    Paper paper = Paper::A4;
    std::size_t titleRows = 1; // rows 1 to titleRows start every page; 0 for none
    // In the workbook format's codes: &A the sheet's name, &D the date, &P the page, &N the pages.
    std::string header;
    std::string footer;
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// The paper of the user's locale (LC_PAPER, as LC_ALL and LANG override or stand in for it):
// Letter where the locale prints on Letter, A4 everywhere else.
Paper localePaper();

// A literal text in a header or footer: "&" doubled, so that no part of it reads as a code.
std::string headerFooterLiteral(std::string_view text);

// The setup every sheet we write gets: the locale's paper, the title rows, the design's file name
// and the sheet's name above, the date and "page N of M" below. An empty design name stands for
// the workbook's own file name.
PageSetup printSetup(std::string_view designName, std::size_t titleRows = 1);
// The same for a sheet of book, named after the design the book was made from.
void setUpPrinting(const Workbook& book, Worksheet& ws, std::size_t titleRows = 1);

// The setup a saved sheet recorded, so that a workbook opened and saved again prints as before:
// its page setup's paper size ("1" Letter, else A4), its odd-page header and footer, and the rows
// of its Print_Titles name ("'BOM Report'!$1:$1"). Nothing when it has no header, footer or
// title rows; a header or footer longer than the format allows is left out.
std::optional<PageSetup> recordedPageSetup(std::string_view paperSize, std::string_view header,
                                           std::string_view footer, std::string_view printTitles);

} // namespace tw::sheet
