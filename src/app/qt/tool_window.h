#pragma once
// The window `Tool`: the software box, the find box and eight buttons, each running its routing
// to its end inside the click.

#include "app/qt/app_menus.h"
#include "app/qt/file_questions.h"
#include "command/context.h"
#include "command/workspace.h"
#include "routing/routing.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tw::qt {

class DesignWindow;
class WorkbookWindow;

class ToolWindow final : public QWidget {
    Q_OBJECT
public:
    // The dialogues of Export for assembly and Save assembly view in every window; first, so that
    // it outlives the windows.
    FileQuestions fileQuestions = systemFileQuestions();

    // The workspace outlives the window; tests give it scripted dialogs. Its PADS hosts, when it
    // has them, get their design windows.
    explicit ToolWindow(Workspace& workspace, QWidget* parent = nullptr);
    ~ToolWindow() override;

    // Runs what a button runs, with the texts of the boxes as they are now.
    Status run(Button button);

    WorkbookWindow& workbookWindow() const { return *m_workbooks; }
    // What the commands are given.
    Context& context() { return m_ctx; }
    // Shows the workbooks again; the views never hold a sheet a command has changed since.
    void refreshWorkbooks();

    // Gives the commands PADS Layout and PADS Logic, each with its design window; the hosts
    // outlive the window.
    void usePads(pads::PadsHosts& hosts);
    // The design windows, null before usePads.
    DesignWindow* layoutWindow() const { return m_layout.get(); }
    DesignWindow* logicWindow() const { return m_logic.get(); }
    // Shows the open designs again, as a command left them.
    void refreshDesigns();

    // Opens a dropped file where it belongs: an .xlsx in the workbook window, a board (.asc) or
    // a schematic (.txt) in its design window; false when it was not opened.
    bool openDropped(const QString& path);

    // Asks what to do with the unsaved workbooks and designs before the program ends.
    AskUnsaved askUnsaved;
    // Asks for an encoding name under "Text encoding" > "Other..."; nothing for a cancel.
    std::function<std::optional<QString>()> askEncodingName;

    // How netlists and PADS designs are read from now on, and kept for the next run: "" for the
    // automatic UTF-8 / GB18030 choice, else a name iconv knows; false (and no change) for a name
    // it does not know.
    bool chooseTextEncoding(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Brings a result window forward without hiding this window's buttons: beside this window
    // where the screen has room, else under it.
    void present(QWidget& w);
    void placeBeside(QWidget& w) const;
    void buildControls();
    void addWindowActions();
    QAction* addEncodingMenu();
    void markEncoding();
    bool saveAll();
    // The design windows whose design a finished command has changed or searched.
    std::vector<DesignWindow*> changedDesignWindows(Button button) const;
    void load();
    QPushButton* addButton(QWidget* container, const char* name, const char* caption, QRect twips,
                           Button button);
    QRect placed(QRect twips) const;

    Context& m_ctx;
    std::unique_ptr<WorkbookWindow> m_workbooks;
    std::unique_ptr<DesignWindow> m_layout;
    std::unique_ptr<DesignWindow> m_logic;
    QComboBox* m_combo = nullptr;
    QMenu* m_encodings = nullptr;
    QLineEdit* m_find = nullptr;
    bool m_running = false;
    bool m_centred = false;
};

} // namespace tw::qt
