#include "app/qt/workbook_window.h"

#include "app/qt/print_pages.h"
#include "app/qt/qt_text.h"
#include "app/qt/sheet_print.h"
#include "app/qt/sheet_view.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QTabWidget>
#include <QUndoGroup>

#include <algorithm>

namespace tw::qt {

QString WorkbookWindow::displayName(const sheet::Workbook& book) {
    if (!book.path().empty())
        return pathToQt(book.path().filename());
    if (!book.source().empty())
        return QFileInfo(pathToQt(book.source())).completeBaseName() + "-bom";
    return toQt(book.name());
}

WorkbookWindow::WorkbookWindow(sheet::SheetApp& app, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_dialogs(dialogs), m_books(new QTabWidget(this)),
      m_undo(new QUndoGroup(this)) {
    setObjectName("WorkbookWindow");
    setWindowTitle("Tallowin - Workbooks");
    m_books->setObjectName("books");
    m_books->setDocumentMode(true);
    setCentralWidget(m_books);

    QMenu* file = m_file = menuBar()->addMenu(tr("&File"));
    addDocumentActions(file, m_recent,
                       {[this] { openWorkbook(); }, [this](const QString& path) { openFile(path); },
                        [this] { saveWorkbook(); }, [this] { saveWorkbookAs(); }});
    file->addAction(tr("Open in Spreadsheet &Application"), this, &WorkbookWindow::openInSpreadsheetApp);
    file->addSeparator();
    file->addAction(tr("&Print…"), QKeySequence::Print, this, &WorkbookWindow::print)->setObjectName("print");
    m_afterPrint = file->addSeparator();
    file->addAction(tr("&Close Workbook"), QKeySequence::Close, this, &WorkbookWindow::closeWorkbook);
    file->addAction(tr("Close &Window"), this, &QWidget::close);
    file->addSeparator();
    addQuitAction(file);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    addUndoActions(edit, m_undo->createUndoAction(this, tr("&Undo")),
                   m_undo->createRedoAction(this, tr("&Redo")));
    edit->addSeparator();
    const auto onView = [this](void (SheetView::*act)()) {
        return [this, act] {
            if (SheetView* v = currentView())
                (v->*act)();
        };
    };
    edit->addAction(tr("Cu&t"), QKeySequence::Cut, this, onView(&SheetView::cut))->setObjectName("cut");
    edit->addAction(tr("&Copy"), QKeySequence::Copy, this, onView(&SheetView::copy))->setObjectName("copy");
    edit->addAction(tr("&Paste"), QKeySequence::Paste, this, onView(&SheetView::paste))
        ->setObjectName("paste");
    edit->addAction(tr("Clear Co&ntents"), this, onView(&SheetView::clearContents))->setObjectName("clear");
    edit->addSeparator();
    edit->addAction(tr("&Insert Rows"), this, onView(&SheetView::insertRows))->setObjectName("insertRows");
    edit->addAction(tr("&Delete Rows"), this, onView(&SheetView::deleteRows))->setObjectName("deleteRows");

    addHelpMenu(menuBar(), this);
    setAcceptDrops(true);

    connect(m_books, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_refreshing || i < 0 || static_cast<std::size_t>(i) >= m_app.workbookCount())
            return;
        m_app.activate(static_cast<std::size_t>(i) + 1);
        m_undo->setActiveStack(&undoStack(m_app.workbook(static_cast<std::size_t>(i) + 1)));
        updateTitles();
    });

    chooseSavePath = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("Save As"), suggested, tr("Excel workbook (*.xlsx)"));
    };
    askUnsaved = unsavedQuestionOver(this);
    choosePrinter = printDialogOver(this);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(960, screen.width() * 3 / 4), std::min(640, screen.height() * 3 / 4));
}

WorkbookWindow::~WorkbookWindow() {
    for (const auto& [book, stack] : m_stacks)
        stack->disconnect(this);
}

void WorkbookWindow::addFileActions(const QList<QAction*>& actions) {
    m_file->insertActions(m_afterPrint, actions);
}

void WorkbookWindow::print() {
    commitEditing();
    sheet::Workbook* book = currentBook();
    if (!book)
        return;
    const sheet::Worksheet& ws = book->sheet(book->activeIndex());
    if (!hasPrintArea(ws)) {
        m_dialogs.notify(fromQt(tr("\"%1\" is blank: there is nothing to print.").arg(toQt(ws.name()))));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, ws);
    if (!choosePrinter(printer))
        return;
    printPages(printer, m_dialogs, [&](QPainter& painter) {
        printSheet(printer, painter, ws, {displayName(*book), shortDate()});
    });
}

void WorkbookWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData(), {"xlsx"}).isEmpty())
        event->acceptProposedAction();
}

void WorkbookWindow::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData(), {"xlsx"});
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    if (!m_app.running())
        m_app.start();
    for (const QString& f : files)
        openFile(f);
}

} // namespace tw::qt
