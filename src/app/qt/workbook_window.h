#pragma once
// The spreadsheet host as the user sees it: every open workbook, a tab per sheet. While this
// window is open the spreadsheet application is running.

#include <QMainWindow>

#include <cstddef>
#include <functional>

class QTabWidget;

namespace tw {
class Dialogs;
namespace sheet {
class SheetApp;
class Workbook;
} // namespace sheet
} // namespace tw

namespace tw::qt {

class SheetView;

class WorkbookWindow final : public QMainWindow {
    Q_OBJECT
public:
    WorkbookWindow(sheet::SheetApp& app, Dialogs& dialogs, QWidget* parent = nullptr);

    // Shows the workbooks as they are now, with the active workbook and sheet in front.
    void refresh();
    // Closes without asking (the question was asked already); the application stops running.
    void discardAndClose();

    // The workbook tabs, and the view of one sheet (from 1); null when there is none.
    QTabWidget* bookTabs() const { return m_books; }
    SheetView* sheetView(std::size_t book, std::size_t sheet) const;

    // Asks for the file to save as; tests replace it. An empty answer cancels.
    std::function<QString(const QString& suggested)> chooseSavePath;

    void openWorkbook();
    bool saveWorkbook();
    bool saveWorkbookAs();
    void openInSpreadsheetApp();
    void closeWorkbook();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    sheet::Workbook* currentBook() const;
    bool saveTo(sheet::Workbook& book, const QString& path);
    bool confirmDiscard(const QString& names);

    sheet::SheetApp& m_app;
    Dialogs& m_dialogs;
    QTabWidget* m_books;
    bool m_discarding = false;
    bool m_refreshing = false;
};

// Names of the workbooks with unsaved changes, one a line; empty when all are saved.
QString unsavedWorkbooks(sheet::SheetApp& app);

} // namespace tw::qt
