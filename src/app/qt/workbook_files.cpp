#include "app/qt/workbook_window.h"

#include "app/qt/qt_text.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QUndoStack>
#include <QUrl>

// Opening, saving and closing workbooks, and the question asked before unsaved ones are closed.
namespace tw::qt {
namespace {

constexpr const char* kWorkbookFile = "workbook";

} // namespace

QString unsavedWorkbooks(sheet::SheetApp& app) {
    QStringList names;
    for (std::size_t i = 1; i <= app.workbookCount(); ++i)
        if (app.workbook(i).unsaved())
            names << WorkbookWindow::displayName(app.workbook(i));
    return names.join('\n');
}

void WorkbookWindow::openWorkbook() {
    const auto path = m_dialogs.openFile(kWorkbookFile, "Excel workbook,*.xlsx,所有文件(*.*),*.*", "Open");
    if (path)
        openFile(pathToQt(*path));
}

bool WorkbookWindow::openFile(const QString& path) {
    bool opened = false;
    try {
        m_app.openWorkbook(pathFromQt(path));
        m_recent.add(path);
        opened = true;
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
    }
    refresh();
    return opened;
}

bool WorkbookWindow::saveTo(sheet::Workbook& book, const QString& path) {
    try {
        const std::filesystem::path target = pathFromQt(path);
        sheet::saveXlsx(book, target);
        book.setPath(target);
        book.markSaved();
        undoStack(book).setClean();
        m_recent.add(path);
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return false;
    }
    refresh();
    return true;
}

bool WorkbookWindow::saveBook(sheet::Workbook& book) {
    return book.path().empty() ? askAndSave(book) : saveTo(book, pathToQt(book.path()));
}

bool WorkbookWindow::askAndSave(sheet::Workbook& book) {
    QString path = chooseSavePath(suggestedPath(book));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().compare("xlsx", Qt::CaseInsensitive) != 0)
        path += ".xlsx";
    return saveTo(book, path);
}

bool WorkbookWindow::saveWorkbook() {
    sheet::Workbook* book = currentBook();
    return book && saveBook(*book);
}

bool WorkbookWindow::saveWorkbookAs() {
    sheet::Workbook* book = currentBook();
    return book && askAndSave(*book);
}

QString WorkbookWindow::suggestedPath(const sheet::Workbook& book) const {
    if (!book.path().empty())
        return pathToQt(book.path());
    if (!book.source().empty()) {
        const QFileInfo design(pathToQt(book.source()));
        return design.absoluteDir().filePath(design.completeBaseName() + "-bom.xlsx");
    }
    return QDir::current().filePath(toQt(book.name()) + ".xlsx");
}

bool WorkbookWindow::saveAll() {
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        sheet::Workbook& book = m_app.workbook(b);
        if (book.unsaved() && !saveBook(book))
            return false;
    }
    return true;
}

void WorkbookWindow::openInSpreadsheetApp() {
    sheet::Workbook* book = currentBook();
    if (!book)
        return;
    // The desktop's application reads the file, so what it shows must be saved first.
    if ((book->path().empty() || book->unsaved()) && !saveWorkbook())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pathToQt(book->path()))))
        m_dialogs.notify(book->path().string() + ": the desktop has no application to open it");
}

bool WorkbookWindow::settleUnsaved(const std::vector<sheet::Workbook*>& books) {
    QStringList names;
    for (const sheet::Workbook* book : books)
        if (book->unsaved())
            names << displayName(*book);
    if (names.isEmpty())
        return true;
    switch (askUnsaved(QCoreApplication::translate("tw::qt::ToolWindow", "以下工作簿尚未保存:") + "\n" +
                       names.join('\n') + "\n" +
                       QCoreApplication::translate("tw::qt::ToolWindow", "是否保存?"))) {
    case UnsavedChoice::Discard:
        return true;
    case UnsavedChoice::Cancel:
        return false;
    case UnsavedChoice::Save:
        break;
    }
    for (sheet::Workbook* book : books)
        if (book->unsaved() && !saveBook(*book))
            return false;
    return true;
}

void WorkbookWindow::closeWorkbook() {
    sheet::Workbook* book = currentBook();
    if (!book || !settleUnsaved({book}))
        return;
    m_app.closeWorkbook(static_cast<std::size_t>(m_books->currentIndex()) + 1);
    refresh();
}

void WorkbookWindow::discardAndClose() {
    m_discarding = true;
    close();
    m_discarding = false;
}

void WorkbookWindow::closeEvent(QCloseEvent* event) {
    std::vector<sheet::Workbook*> books;
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b)
        books.push_back(&m_app.workbook(b));
    if (!m_discarding && !settleUnsaved(books)) {
        event->ignore();
        return;
    }
    // Quitting the application closes its workbooks, as quitting Excel does.
    m_refreshing = true;
    while (m_app.workbookCount() > 0)
        m_app.closeWorkbook(m_app.workbookCount());
    m_app.quit();
    m_refreshing = false;
    refresh();
    event->accept();
}

} // namespace tw::qt
