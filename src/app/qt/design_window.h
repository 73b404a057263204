#pragma once
// PADS Layout or PADS Logic as the user sees it: the open design's components in a table whose
// selection is theirs, and for a board a plan of its parts. While this window is open the
// application is running.

#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QSplitter;
class QTableView;

namespace tw {
class Dialogs;
namespace pads {
class PadsApp;
}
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

    QTableView* table() const { return m_table; }
    DesignPlan* plan() const { return m_plan; }

    // Asks for the file to save as; tests replace it. An empty answer cancels.
    std::function<QString(const QString& suggested)> chooseSavePath;

    void openDesign();
    bool saveDesign();
    bool saveDesignAs();
    void zoomToSelection();
    void zoomToBoard();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tableSelectionChanged();
    void planClicked(int part, Qt::KeyboardModifiers modifiers);
    void setLayerShown(int layer, bool shown);
    void showSelectionInTable();
    void updateStatus();
    bool confirmDiscard();

    pads::PadsApp& m_app;
    Dialogs& m_dialogs;
    DesignModel* m_model;
    QTableView* m_table;
    DesignPlan* m_plan;
    QSplitter* m_split;
    QAction* m_showTop = nullptr;
    QAction* m_showBottom = nullptr;
    QLabel* m_status;
    bool m_syncing = false;
    bool m_discarding = false;
};

// The open design's name when it has unsaved changes; empty otherwise.
QString unsavedDesign(pads::PadsApp& app);

} // namespace tw::qt
