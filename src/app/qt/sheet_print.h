#pragma once
// A worksheet on paper as its page setup says, as a spreadsheet prints it: the print area one
// page wide on the printer's paper, the title rows atop every page, the header and footer in the
// margins, the cells with their fills, fonts, wrapped texts, merges and borders. A sheet without
// a setup prints its used cells with no titles, header or footer.

#include <QString>

class QPainter;
class QPrinter;

namespace tw::sheet {
class Worksheet;
}

namespace tw::qt {

// What the header and footer codes stand for besides the sheet's name (&A) and the pages (&P,
// &N): the file (&F) and the date (&D).
struct PrintNames {
    QString file;
    QString date;
};

// True when the sheet has cells to print.
bool hasPrintArea(const sheet::Worksheet& ws);

// Gives the printer the sheet's paper and orientation and the full page to draw on, as the
// print dialogue then offers them.
void preparePrinter(QPrinter& printer, const sheet::Worksheet& ws);

// Draws the sheet's pages with painter, open on printer at a blank page, starting a new page
// for each after the first; the pages drawn.
int printSheet(QPrinter& printer, QPainter& painter, const sheet::Worksheet& ws, const PrintNames& names);

// A header or footer in the workbook format's codes as it prints on page of pages: the left,
// centre and right texts.
struct HeaderTexts {
    QString left, centre, right;
    friend bool operator==(const HeaderTexts&, const HeaderTexts&) = default;
};
HeaderTexts headerTexts(const QString& codes, const QString& sheetName, const PrintNames& names, int page,
                        int pages);

} // namespace tw::qt
