#include "app/qt/workbook_window.h"

#include "app/qt/qt_text.h"
#include "app/qt/sheet_view.h"
#include "hosts/sheet/sheet_app.h"

#include <QHash>
#include <QScrollBar>
#include <QTabWidget>
#include <QUndoGroup>

#include <memory>

// A tab per workbook, in it a tab per sheet; the views stay while their sheets do.
namespace tw::qt {
namespace {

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

} // namespace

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

sheet::Workbook* WorkbookWindow::currentBook() const {
    const int i = m_books->currentIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= m_app.workbookCount())
        return nullptr;
    return &m_app.workbook(static_cast<std::size_t>(i) + 1);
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

} // namespace tw::qt
