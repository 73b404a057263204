#include "app/qt/workbook_window.h"

#include "app/qt/print_pages.h"
#include "app/qt/qt_text.h"
#include "app/qt/sheet_model.h"
#include "app/qt/sheet_print.h"
#include "app/qt/sheet_view.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace tw::qt {
namespace {

constexpr const char* kWorkbookFile = "workbook";
constexpr const char* kSheetKey = "sheetKey";

// Which sheet a view showed: the sheet's address is only compared, never followed, and its name
// keeps a new sheet at a reused address from taking an old sheet's place.
QString sheetKey(const sheet::Worksheet& ws) {
    return QString::number(reinterpret_cast<quintptr>(&ws)) + '/' + toQt(ws.name());
}

// A scroll bar gets its range once its view is laid out, maybe later (a tab not in front): the
// place is set as soon as the range holds it.
void restoreScroll(QScrollBar* bar, int value) {
    bar->setValue(value);
    if (bar->value() == value)
        return;
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar, value, once](int, int max) {
        if (max < value)
            return;
        bar->setValue(value);
        QObject::disconnect(*once);
    });
}

QString bookTitle(const sheet::Workbook& book) {
    return WorkbookWindow::displayName(book) + (book.unsaved() ? " *" : "");
}

// Undo keeps this many steps of each workbook: a step of a command holds whole workbooks.
constexpr int kUndoSteps = 100;

} // namespace

QString unsavedWorkbooks(sheet::SheetApp& app) {
    QStringList names;
    for (std::size_t i = 1; i <= app.workbookCount(); ++i)
        if (app.workbook(i).unsaved())
            names << WorkbookWindow::displayName(app.workbook(i));
    return names.join('\n');
}

QStringList droppedFiles(const QMimeData* data, const QStringList& endings) {
    QStringList out;
    if (!data || !data->hasUrls())
        return out;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && endings.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
            out << path;
    }
    return out;
}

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

SheetView* WorkbookWindow::sheetView(std::size_t book, std::size_t sheet) const {
    if (book < 1 || book > static_cast<std::size_t>(m_books->count()))
        return nullptr;
    auto* sheets = qobject_cast<QTabWidget*>(m_books->widget(static_cast<int>(book) - 1));
    if (!sheets || sheet < 1 || sheet > static_cast<std::size_t>(sheets->count()))
        return nullptr;
    return qobject_cast<SheetView*>(sheets->widget(static_cast<int>(sheet) - 1));
}

bool WorkbookWindow::showsOpenSheets() const {
    if (static_cast<std::size_t>(m_books->count()) != m_app.workbookCount())
        return false;
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        const sheet::Workbook& book = m_app.workbook(b);
        const auto* sheets = qobject_cast<QTabWidget*>(m_books->widget(static_cast<int>(b) - 1));
        if (!sheets || static_cast<std::size_t>(sheets->count()) != book.sheetCount())
            return false;
        for (std::size_t s = 1; s <= book.sheetCount(); ++s) {
            const SheetView* view = sheetView(b, s);
            if (!view || view->property(kSheetKey).toString() != sheetKey(book.sheet(s)))
                return false;
        }
    }
    return true;
}

void WorkbookWindow::refresh() {
    m_refreshing = true;
    // The views stay while their sheets do: the user's place, focus and any menu open over a view
    // go on.
    if (showsOpenSheets()) {
        for (std::size_t b = 1; b <= m_app.workbookCount(); ++b)
            for (std::size_t s = 1; s <= m_app.workbook(b).sheetCount(); ++s)
                sheetView(b, s)->reload();
    } else {
        rebuildViews();
    }
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        const sheet::Workbook& book = m_app.workbook(b);
        if (auto* sheets = qobject_cast<QTabWidget*>(m_books->widget(static_cast<int>(b) - 1)))
            sheets->setCurrentIndex(static_cast<int>(book.activeIndex()) - 1);
        m_books->setTabToolTip(static_cast<int>(b) - 1, pathToQt(book.path()));
        if (&book == m_app.activeWorkbook())
            m_books->setCurrentIndex(static_cast<int>(b) - 1);
    }
    m_refreshing = false;
    forgetClosedBooks();
    if (sheet::Workbook* book = currentBook())
        m_undo->setActiveStack(&undoStack(*book));
    updateTitles();
}

void WorkbookWindow::rebuildViews() {
    // The views are made again; each sheet keeps the place the user had scrolled it to and the
    // cells the user had selected.
    QHash<QString, QPoint> scrolled;
    QHash<QString, RangeRef> selected;
    for (int b = 0; b < m_books->count(); ++b)
        if (auto* sheets = qobject_cast<QTabWidget*>(m_books->widget(b)))
            for (int s = 0; s < sheets->count(); ++s)
                if (auto* view = qobject_cast<SheetView*>(sheets->widget(s))) {
                    const QString key = view->property(kSheetKey).toString();
                    scrolled.insert(
                        key, {view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()});
                    if (const auto block = view->selectedBlock())
                        selected.insert(key, *block);
                }
    while (m_books->count() > 0) {
        QWidget* page = m_books->widget(0);
        m_books->removeTab(0);
        delete page;
    }
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        sheet::Workbook& book = m_app.workbook(b);
        auto* sheets = new QTabWidget;
        sheets->setObjectName("sheets");
        sheets->setTabPosition(QTabWidget::South);
        sheets->setDocumentMode(true);
        for (std::size_t s = 1; s <= book.sheetCount(); ++s) {
            auto* view = new SheetView(m_app, b, s);
            view->setEditHooks(editHooks(b, s));
            const QString key = sheetKey(book.sheet(s));
            view->setProperty(kSheetKey, key);
            if (const auto at = selected.constFind(key); at != selected.constEnd())
                view->selectBlock(*at);
            if (const auto at = scrolled.constFind(key); at != scrolled.constEnd()) {
                restoreScroll(view->horizontalScrollBar(), at->x());
                restoreScroll(view->verticalScrollBar(), at->y());
            }
            sheets->addTab(view, toQt(book.sheet(s).name()));
        }
        connect(sheets, &QTabWidget::currentChanged, this, [this, b](int i) {
            if (m_refreshing || i < 0 || b > m_app.workbookCount())
                return;
            sheet::Workbook& wb = m_app.workbook(b);
            if (static_cast<std::size_t>(i) < wb.sheetCount())
                wb.activate(static_cast<std::size_t>(i) + 1);
        });
        m_books->addTab(sheets, bookTitle(book));
    }
}

void WorkbookWindow::updateTitles() {
    for (std::size_t b = 1; b <= m_app.workbookCount() && b <= static_cast<std::size_t>(m_books->count());
         ++b)
        m_books->setTabText(static_cast<int>(b) - 1, bookTitle(m_app.workbook(b)));
    const sheet::Workbook* book = currentBook();
    setWindowTitle(book ? "Tallowin - " + bookTitle(*book) : QString("Tallowin - Workbooks"));
}

std::size_t WorkbookWindow::bookIndex(const sheet::Workbook* book) const {
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b)
        if (&m_app.workbook(b) == book)
            return b;
    return 0;
}

QUndoStack& WorkbookWindow::undoStack(const sheet::Workbook& book) {
    QUndoStack*& stack = m_stacks[&book];
    if (!stack) {
        stack = new QUndoStack(m_undo);
        stack->setUndoLimit(kUndoSteps);
        m_undo->addStack(stack);
        // The stack's clean state is the saved workbook: one never saved, or changed before its
        // first step, has none to come back to.
        if (book.unsaved())
            stack->resetClean();
        connect(stack, &QUndoStack::cleanChanged, this, [this, key = &book](bool clean) {
            const std::size_t b = bookIndex(key); // compared only: the book may be gone
            if (!clean || b == 0)
                return;
            m_app.workbook(b).markSaved();
            updateTitles();
        });
    }
    return *stack;
}

void WorkbookWindow::forgetStack(const sheet::Workbook& book) {
    const auto it = m_stacks.find(&book);
    if (it == m_stacks.end())
        return;
    // A stack going away says it is clean; that says nothing of the workbook.
    it->second->disconnect(this);
    m_undo->removeStack(it->second);
    delete it->second;
    m_stacks.erase(it);
}

void WorkbookWindow::forgetClosedBooks() {
    std::vector<const sheet::Workbook*> closed;
    for (const auto& [book, stack] : m_stacks)
        if (bookIndex(book) == 0)
            closed.push_back(book);
    for (const sheet::Workbook* book : closed)
        forgetStack(*book);
}

SheetView* WorkbookWindow::currentView() const {
    const int b = m_books->currentIndex();
    auto* sheets = b >= 0 ? qobject_cast<QTabWidget*>(m_books->widget(b)) : nullptr;
    return sheets ? qobject_cast<SheetView*>(sheets->currentWidget()) : nullptr;
}

void WorkbookWindow::commitEditing() {
    for (int b = 0; b < m_books->count(); ++b)
        if (auto* sheets = qobject_cast<QTabWidget*>(m_books->widget(b)))
            for (int s = 0; s < sheets->count(); ++s)
                if (auto* view = qobject_cast<SheetView*>(sheets->widget(s)))
                    view->commitEdit();
}

SheetEditHooks WorkbookWindow::editHooks(std::size_t book, std::size_t sheet) {
    SheetEditHooks hooks;
    hooks.enter = [this, book, sheet](std::vector<CellBlock> blocks, const QString& what) {
        enter(book, sheet, std::move(blocks), what);
    };
    hooks.insertRows = [this, book, sheet](std::size_t row, std::size_t count) {
        changeRows(book, sheet, row, count, true);
    };
    hooks.deleteRows = [this, book, sheet](std::size_t row, std::size_t count) {
        changeRows(book, sheet, row, count, false);
    };
    return hooks;
}

void WorkbookWindow::showChange(sheet::Workbook& book, std::size_t sheet, const RangeRef* cells) {
    if (!cells) {
        refresh();
        return;
    }
    if (SheetView* view = sheetView(bookIndex(&book), sheet))
        view->cellsChanged(*cells);
    updateTitles();
}

void WorkbookWindow::enter(std::size_t book, std::size_t sheet, std::vector<CellBlock> blocks,
                           const QString& what) {
    if (book < 1 || book > m_app.workbookCount())
        return;
    sheet::Workbook& wb = m_app.workbook(book);
    if (sheet < 1 || sheet > wb.sheetCount())
        return;
    const sheet::Worksheet& ws = wb.sheet(sheet);
    for (const CellBlock& b : blocks) {
        const RangeRef r = b.range();
        // Nothing is cut off: a block that does not fit is not entered at all.
        if (r.last.row > kMaxRows || r.last.col > kMaxCols) {
            m_dialogs.notify(
                fromQt(tr("The block of %1 rows and %2 columns does not fit on the sheet from %3.")
                           .arg(r.rows())
                           .arg(r.cols())
                           .arg(toQt(cellAddress(r.first)))));
            return;
        }
        if (const auto why = entryRefusal(ws, r)) {
            m_dialogs.notify(fromQt(*why));
            return;
        }
    }
    const bool oneBlock =
        blocks.size() == 1 && (blocks[0].range().rows() > 1 || blocks[0].range().cols() > 1);
    const RangeRef first = blocks.empty() ? RangeRef{} : blocks[0].range();
    undoStack(wb).push(new EntryStep(
        wb, sheet, std::move(blocks),
        [this](sheet::Workbook& b, std::size_t s, const RangeRef* cells) { showChange(b, s, cells); }, what));
    // A pasted block stays selected, as a spreadsheet leaves it.
    if (oneBlock)
        if (SheetView* view = sheetView(book, sheet))
            view->selectBlock(first);
}

void WorkbookWindow::changeRows(std::size_t book, std::size_t sheet, std::size_t row, std::size_t count,
                                bool insert) {
    if (book < 1 || book > m_app.workbookCount() || count == 0)
        return;
    sheet::Workbook& wb = m_app.workbook(book);
    if (sheet < 1 || sheet > wb.sheetCount())
        return;
    sheet::Workbook::State before = wb.state();
    try {
        if (insert)
            wb.sheet(sheet).insertRows(row, count);
        else
            wb.sheet(sheet).deleteShiftUp({{row, 1}, {row + count - 1, kMaxCols}});
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return;
    }
    undoStack(wb).push(new WorkbookStep(
        wb, std::move(before),
        [this](sheet::Workbook& b, std::size_t s, const RangeRef* cells) { showChange(b, s, cells); },
        insert ? tr("Insert Rows") : tr("Delete Rows")));
    // Only this sheet's view shows it again: the view itself may be running the menu the change
    // came from.
    if (SheetView* view = sheetView(book, sheet))
        view->reload();
    updateTitles();
}

WorkbookWindow::Before WorkbookWindow::beforeCommand() {
    commitEditing();
    Before before;
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        sheet::Workbook& book = m_app.workbook(b);
        before.books.emplace_back(&book, book.state());
        before.unsaved.push_back(book.unsaved());
        // What the command changes marks the workbook again; the mark it had is given back after.
        book.markSaved();
    }
    return before;
}

void WorkbookWindow::afterCommand(Before before, const QString& command) {
    for (std::size_t i = 0; i < before.books.size(); ++i) {
        sheet::Workbook* book = before.books[i].first;
        if (bookIndex(book) == 0) // compared only: a workbook the command closed is gone
            continue;
        const bool changed = book->unsaved();
        if (before.unsaved[i])
            book->markUnsaved();
        if (changed)
            undoStack(*book).push(new WorkbookStep(
                *book, std::move(before.books[i].second),
                [this](sheet::Workbook& w, std::size_t s, const RangeRef* cells) { showChange(w, s, cells); },
                command));
    }
    // A workbook the command made may sit where a closed one was: the steps kept there are not its.
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        const sheet::Workbook* book = &m_app.workbook(b);
        if (std::none_of(before.books.begin(), before.books.end(),
                         [book](const auto& was) { return was.first == book; }))
            forgetStack(*book);
    }
    forgetClosedBooks();
    updateTitles();
}

sheet::Workbook* WorkbookWindow::currentBook() const {
    const int i = m_books->currentIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= m_app.workbookCount())
        return nullptr;
    return &m_app.workbook(static_cast<std::size_t>(i) + 1);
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

bool WorkbookWindow::settleUnsaved(const std::vector<sheet::Workbook*>& books) {
    QStringList names;
    for (const sheet::Workbook* book : books)
        if (book->unsaved())
            names << displayName(*book);
    if (names.isEmpty())
        return true;
    switch (askUnsaved("以下工作簿尚未保存:\n" + names.join('\n') + "\n是否保存?")) {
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
