#pragma once
// What the windows' File > Print shares: the system's print dialogue, the job that draws the
// pages and says why it could not start, the date the pages carry.

#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace tw {
class Dialogs;
}

namespace tw::qt {

// The print dialogue over parent, for a printer set up already; false for a cancel. Every page
// prints: the dialogue offers no range.
std::function<bool(QPrinter& printer)> printDialogOver(QWidget* parent);

// Opens a painter on printer and draws the pages with it; when the printer cannot start (a PDF
// file that cannot be written) dialogs says so and nothing is drawn.
void printPages(QPrinter& printer, Dialogs& dialogs, const std::function<void(QPainter& painter)>& draw);

// Today in the locale's short form, as the pages' footers show it.
QString shortDate();

} // namespace tw::qt
