#include "app/qt/print_pages.h"

#include "app/qt/qt_text.h"
#include "hosts/dialogs.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace tw::qt {

std::function<bool(QPrinter& printer)> printDialogOver(QWidget* parent) {
    return [guard = QPointer<QWidget>(parent)](QPrinter& printer) {
        QPrintDialog dialog(&printer, guard);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        return dialog.exec() == QDialog::Accepted;
    };
}

void printPages(QPrinter& printer, Dialogs& dialogs, const std::function<void(QPainter& painter)>& draw) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        dialogs.notify(fromQt(QObject::tr("Cannot print to %1.").arg(where)));
        return;
    }
    draw(painter);
    painter.end();
}

QString shortDate() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace tw::qt
