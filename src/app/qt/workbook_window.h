#pragma once
// The spreadsheet host as the user sees it: every open workbook, a tab per sheet. While this
// window is open the spreadsheet application is running.

#include "app/qt/app_menus.h"
#include "app/qt/recent_files.h"
#include "app/qt/sheet_view.h"
#include "hosts/sheet/workbook.h"

#include <QMainWindow>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QMimeData;
class QPrinter;
class QTabWidget;
class QUndoGroup;
class QUndoStack;

namespace tw {
class Dialogs;
namespace sheet {
class SheetApp;
class Workbook;
} // namespace sheet
} // namespace tw

namespace tw::qt {

class WorkbookWindow final : public QMainWindow {
    Q_OBJECT
public:
    WorkbookWindow(sheet::SheetApp& app, Dialogs& dialogs, QWidget* parent = nullptr);
    ~WorkbookWindow() override;

    // Shows the workbooks as they are now, with the active workbook and sheet in front.
    void refresh();
    // Closes without asking (the question was asked already); the application stops running.
    void discardAndClose();

    // The workbook tabs, and the view of one sheet (from 1); null when there is none.
    QTabWidget* bookTabs() const { return m_books; }
    SheetView* sheetView(std::size_t book, std::size_t sheet) const;

    // Asks for the file to save as; tests replace it. An empty answer cancels.
    std::function<QString(const QString& suggested)> chooseSavePath;
    // Asks what to do with unsaved workbooks before they are closed.
    AskUnsaved askUnsaved;
    // The print dialogue over the printer, set up for the sheet; false for a cancel. Tests
    // replace it.
    std::function<bool(QPrinter& printer)> choosePrinter;
    // Puts actions into the File menu, after Print.
    void addFileActions(const QList<QAction*>& actions);

    void openWorkbook();
    // Opens an .xlsx as a new workbook; false after saying why it could not.
    bool openFile(const QString& path);
    bool saveWorkbook();
    bool saveWorkbookAs();
    // Saves every unsaved workbook; false when one was not saved (cancelled or failed).
    bool saveAll();
    // The name Save As proposes: beside the design a BOM was made from, else the saved file.
    QString suggestedPath(const sheet::Workbook& book) const;
    void openInSpreadsheetApp();
    // Prints the current sheet as its page setup says, through the print dialogue.
    void print();
    void closeWorkbook();

    // The undo steps of a workbook (made on first use); Edit > Undo works on the current one's.
    QUndoStack& undoStack(const sheet::Workbook& book);
    QUndoGroup& undoGroup() const { return *m_undo; }
    // The view of the current sheet of the current workbook, or null.
    SheetView* currentView() const;
    // Enters what an open cell editor holds, so a command reads the sheet as the user sees it.
    void commitEditing();

    // Around a command: what the workbooks were before it, and then each changed workbook's
    // change as one step of its undo, named after the command.
    struct Before {
        std::vector<std::pair<sheet::Workbook*, sheet::Workbook::State>> books;
        std::vector<bool> unsaved;
    };
    Before beforeCommand();
    void afterCommand(Before before, const QString& command);

    // What the tab and title call a workbook: its file's name, else its design's name with
    // "-bom", else the name the engine gave it.
    static QString displayName(const sheet::Workbook& book);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    sheet::Workbook* currentBook() const;
    // True when the tabs show the sheets of the open workbooks, each in its place.
    bool showsOpenSheets() const;
    void rebuildViews();
    std::size_t bookIndex(const sheet::Workbook* book) const; // from 1; 0 when not open
    SheetEditHooks editHooks(std::size_t book, std::size_t sheet);
    void enter(std::size_t book, std::size_t sheet, std::vector<CellBlock> blocks, const QString& what);
    void changeRows(std::size_t book, std::size_t sheet, std::size_t row, std::size_t count, bool insert);
    void showChange(sheet::Workbook& book, std::size_t sheet, const RangeRef* cells);
    void updateTitles();
    void forgetClosedBooks();
    void forgetStack(const sheet::Workbook& book);
    bool saveTo(sheet::Workbook& book, const QString& path);
    bool saveBook(sheet::Workbook& book);   // to its file, asking for one when it has none
    bool askAndSave(sheet::Workbook& book); // asks for the file
    // Save / Discard / Cancel for the unsaved ones of books; true when closing may go on.
    bool settleUnsaved(const std::vector<sheet::Workbook*>& books);

    sheet::SheetApp& m_app;
    Dialogs& m_dialogs;
    QTabWidget* m_books;
    QMenu* m_file = nullptr;
    QAction* m_afterPrint = nullptr; // the separator after Print and what goes with it
    RecentFiles m_recent{"workbooks"};
    bool m_discarding = false;
    bool m_refreshing = false;
    QUndoGroup* m_undo;
    std::unordered_map<const sheet::Workbook*, QUndoStack*> m_stacks;
};

// Names of the workbooks with unsaved changes, one a line; empty when all are saved.
QString unsavedWorkbooks(sheet::SheetApp& app);
// The local files among dropped URLs whose ending is one of endings (without the dot, any case).
QStringList droppedFiles(const QMimeData* data, const QStringList& endings);

} // namespace tw::qt
