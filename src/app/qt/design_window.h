#pragma once
// PADS Layout or PADS Logic as the user sees it: the open design's components in a table whose
// selection is theirs, and for a board a plan of its parts. While this window is open the
// application is running.

#include "app/qt/app_menus.h"
#include "app/qt/recent_files.h"
#include "command/change_log.h"
#include "common/line_store.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QPrinter;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;
class QTableWidget;
class QUndoStack;

namespace tw {
class Dialogs;
namespace pads {
class Document;
class PadsApp;
} // namespace pads
} // namespace tw

namespace tw::qt {

class DesignModel;
class DesignPlan;

class DesignWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Hooks the application's start to show this window; the application outlives it.
    DesignWindow(pads::PadsApp& app, Dialogs& dialogs, QWidget* parent = nullptr);
    ~DesignWindow() override;

    // Shows the design as it is now: its parts, their selection, the layers and the view.
    void refresh();
    // Closes without asking (the question was asked already); the application stops running.
    void discardAndClose();

    // The table shows the parts through a sorting proxy: rows in the design's order until a
    // header is clicked; the design's own order never changes.
    QTableView* table() const { return m_table; }
    DesignModel* designModel() const { return m_model; }
    QSortFilterProxyModel* sortedModel() const { return m_sorted; }
    DesignPlan* plan() const { return m_plan; }

    // Asks for the file to save as; tests replace it. An empty answer cancels.
    std::function<QString(const QString& suggested)> chooseSavePath;
    // Asks what to do with the unsaved design before it is closed.
    AskUnsaved askUnsaved;
    // The print dialogue over the printer, set up for the parts table; false for a cancel. Tests
    // replace it.
    std::function<bool(QPrinter& printer)> choosePrinter;
    // Puts actions into the File menu, after Print.
    void addFileActions(const QList<QAction*>& actions);

    void openDesign();
    // Opens a design file of this window's kind, after settling the unsaved one; false when not.
    bool openFile(const QString& path);
    // The file ending this window opens: "asc" for a board, "txt" for a schematic.
    QString designEnding() const;
    bool saveDesign();
    bool saveDesignAs();
    // Prints the parts table as the table shows it.
    void print();
    // Scrolls the table to the part of that designator, when the design has one, and frames it
    // on a board's plan with its neighbours.
    void showPart(const std::string& name);
    void zoomToSelection();
    void zoomToBoard();

    // Around a command: the design's lines before it, and then, when the command changed them,
    // its change as one step of Edit > Undo, named after the command, with the changes it logged
    // listed in the "Changes" panel.
    struct Before {
        const pads::Document* doc = nullptr; // only compared
        LineStore lines;                     // shares the lines nothing changed with the design
        std::vector<std::string> selected;
    };
    std::optional<Before> beforeCommand() const;
    void afterCommand(std::optional<Before> before, const QString& command, const ChangeLog& changes);
    QUndoStack& undoStack() const { return *m_undo; }
    // The list of what the last command changed: designator, attribute, old, new.
    QTableWidget* changesList() const { return m_changes; }
    QDockWidget* changesPanel() const { return m_changesPanel; }
    // Puts the design back to lines, keeping its file, view and layers; selects the parts named.
    void restoreDesign(LineStore lines, const std::vector<std::string>& selected);

    bool hasUnsavedDesign() const;
    // Save / Discard / Cancel for an unsaved design; true when it may be closed.
    bool settleUnsaved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool isBoard() const; // PADS Layout's window, not PADS Logic's
    // Runs write, which writes doc to a file, and keeps what it wrote as the saved design; false
    // after saying why it could not.
    bool keepWritten(pads::Document& doc, const std::function<void()>& write);
    void setLayerShown(int layer, bool shown);
    void updateStatus();

    // The parts table.
    void buildTable();
    void tableSelectionChanged();
    void planClicked(int part, Qt::KeyboardModifiers modifiers);
    void showSelectionInTable();
    void widenColumnsToFit();
    int designRow(int tableRow) const;
    QModelIndex tableIndex(int designRow, int column) const;

    // The undo steps and the "Changes" panel.
    void buildChangesPanel();
    void showChanges(const QString& command, const ChangeLog& changes);

    pads::PadsApp& m_app;
    Dialogs& m_dialogs;
    DesignModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_table;
    DesignPlan* m_plan;
    QSplitter* m_split;
    QMenu* m_file = nullptr;
    QAction* m_afterPrint = nullptr; // the separator after Print and what goes with it
    QAction* m_showTop = nullptr;
    QAction* m_showBottom = nullptr;
    QLabel* m_status;
    RecentFiles m_recent;
    const pads::Document* m_lastShown = nullptr;
    bool m_syncing = false;
    bool m_discarding = false;
    bool m_restoring = false;
    QUndoStack* m_undo;
    // The design's lines as last opened or saved: an undo or redo back to them is no change.
    std::optional<LineStore> m_saved;
    QTableWidget* m_changes;
    QDockWidget* m_changesPanel;
};

// The open design's name when it has unsaved changes; empty otherwise.
QString unsavedDesign(pads::PadsApp& app);

} // namespace tw::qt
