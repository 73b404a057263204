#include "app/qt/workbook_window.h"

#include "app/qt/qt_text.h"
#include "app/qt/sheet_view.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>

namespace tw::qt {
namespace {

constexpr const char* kCloseUnsaved = "close-unsaved";
constexpr const char* kWorkbookFile = "workbook";

QString bookTitle(const sheet::Workbook& book) {
    return toQt(book.name()) + (book.unsaved() ? " *" : "");
}

} // namespace

QString unsavedWorkbooks(sheet::SheetApp& app) {
    QStringList names;
    for (std::size_t i = 1; i <= app.workbookCount(); ++i)
        if (app.workbook(i).unsaved())
            names << toQt(app.workbook(i).name());
    return names.join('\n');
}

WorkbookWindow::WorkbookWindow(sheet::SheetApp& app, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_dialogs(dialogs), m_books(new QTabWidget(this)) {
    setObjectName("WorkbookWindow");
    setWindowTitle("Tallowin - Workbooks");
    m_books->setObjectName("books");
    m_books->setDocumentMode(true);
    setCentralWidget(m_books);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &WorkbookWindow::openWorkbook);
    file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { saveWorkbook(); });
    file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, [this] { saveWorkbookAs(); });
    file->addAction(tr("Open in Spreadsheet &Application"), this, &WorkbookWindow::openInSpreadsheetApp);
    file->addSeparator();
    file->addAction(tr("&Close Workbook"), QKeySequence::Close, this, &WorkbookWindow::closeWorkbook);
    file->addAction(tr("Close &Window"), this, &QWidget::close);

    connect(m_books, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_refreshing && i >= 0 && static_cast<std::size_t>(i) < m_app.workbookCount())
            m_app.activate(static_cast<std::size_t>(i) + 1);
    });

    chooseSavePath = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("Save As"), suggested, tr("Excel workbook (*.xlsx)"));
    };

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(960, screen.width() * 3 / 4), std::min(640, screen.height() * 3 / 4));
}

SheetView* WorkbookWindow::sheetView(std::size_t book, std::size_t sheet) const {
    if (book < 1 || book > static_cast<std::size_t>(m_books->count()))
        return nullptr;
    auto* sheets = qobject_cast<QTabWidget*>(m_books->widget(static_cast<int>(book) - 1));
    if (!sheets || sheet < 1 || sheet > static_cast<std::size_t>(sheets->count()))
        return nullptr;
    return qobject_cast<SheetView*>(sheets->widget(static_cast<int>(sheet) - 1));
}

void WorkbookWindow::refresh() {
    m_refreshing = true;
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
        for (std::size_t s = 1; s <= book.sheetCount(); ++s)
            sheets->addTab(new SheetView(m_app, b, s), toQt(book.sheet(s).name()));
        sheets->setCurrentIndex(static_cast<int>(book.activeIndex()) - 1);
        connect(sheets, &QTabWidget::currentChanged, this, [this, b](int i) {
            if (m_refreshing || i < 0 || b > m_app.workbookCount())
                return;
            sheet::Workbook& wb = m_app.workbook(b);
            if (static_cast<std::size_t>(i) < wb.sheetCount())
                wb.activate(static_cast<std::size_t>(i) + 1);
        });
        m_books->addTab(sheets, bookTitle(book));
        m_books->setTabToolTip(m_books->count() - 1, pathToQt(book.path()));
    }
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b)
        if (&m_app.workbook(b) == m_app.activeWorkbook())
            m_books->setCurrentIndex(static_cast<int>(b) - 1);
    m_refreshing = false;
}

sheet::Workbook* WorkbookWindow::currentBook() const {
    const int i = m_books->currentIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= m_app.workbookCount())
        return nullptr;
    return &m_app.workbook(static_cast<std::size_t>(i) + 1);
}

void WorkbookWindow::openWorkbook() {
    const auto path = m_dialogs.openFile(kWorkbookFile, "Excel workbook,*.xlsx,所有文件(*.*),*.*", "Open");
    if (!path)
        return;
    try {
        m_app.openWorkbook(*path);
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
    }
    refresh();
}

bool WorkbookWindow::saveTo(sheet::Workbook& book, const QString& path) {
    try {
        const std::filesystem::path target = pathFromQt(path);
        sheet::saveXlsx(book, target);
        book.setPath(target);
        book.markSaved();
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return false;
    }
    refresh();
    return true;
}

bool WorkbookWindow::saveWorkbook() {
    sheet::Workbook* book = currentBook();
    if (!book)
        return false;
    if (book->path().empty())
        return saveWorkbookAs();
    return saveTo(*book, pathToQt(book->path()));
}

bool WorkbookWindow::saveWorkbookAs() {
    sheet::Workbook* book = currentBook();
    if (!book)
        return false;
    const QString suggested = book->path().empty() ? QDir::current().filePath(toQt(book->name()) + ".xlsx")
                                                   : pathToQt(book->path());
    QString path = chooseSavePath(suggested);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().compare("xlsx", Qt::CaseInsensitive) != 0)
        path += ".xlsx";
    return saveTo(*book, path);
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

bool WorkbookWindow::confirmDiscard(const QString& names) {
    if (names.isEmpty())
        return true;
    const QString text = "以下工作簿尚未保存:\n" + names + "\n是否关闭而不保存?";
    return m_dialogs.message(kCloseUnsaved, fromQt(text), "Tallowin", Buttons::YesNo) == Answer::Yes;
}

void WorkbookWindow::closeWorkbook() {
    sheet::Workbook* book = currentBook();
    if (!book || !confirmDiscard(book->unsaved() ? toQt(book->name()) : QString()))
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
    if (!m_discarding && !confirmDiscard(unsavedWorkbooks(m_app))) {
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
