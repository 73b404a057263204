#pragma once
// A window over scripted dialogs, and the handles tests reach its controls by.

#include "app/qt/app_menus.h"
#include "app/qt/qt_text.h"
#include "app/qt/tool_window.h"
#include "command/scripted_dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>

namespace tw::qt::test {

// Answers the Save / Discard / Cancel question and keeps what was asked.
struct UnsavedScript {
    UnsavedChoice choice = UnsavedChoice::Cancel;
    QStringList asked;

    AskUnsaved hook() {
        return [this](const QString& text) {
            asked << text;
            return choice;
        };
    }
};

struct WindowHarness {
    ScriptedDialogs dialogs;
    FixedPlatform platform{pathFromQt(QDir::tempPath())};
    Workspace workspace{dialogs, platform, Workspace::Pads::Without};
    ToolState& state = workspace.state();
    sheet::SheetApp& excel = workspace.excel();
    std::unique_ptr<ToolWindow> window = std::make_unique<ToolWindow>(workspace);

    // Null when no child has both this type and this name.
    template <class W> W* control(const char* name) const {
        return window->findChild<W*>(QString::fromUtf8(name));
    }

    // Create BOM on a Protel 99 SE netlist as the user runs it: the window shown, the netlist
    // chosen, the prefix question left at its default, the button clicked.
    void createBomFrom(const std::string& netlist) {
        dialogs.answer(question::kNetlist, netlist);
        dialogs.answer(question::kPrefixMode, "");
        window->show();
        control<QComboBox>("Combo1")->setEditText("Protel99se");
        control<QPushButton>("Command1")->click();
    }
};

// The same over a workspace with PADS Layout and PADS Logic, and their design windows.
struct PadsWindowHarness {
    ScriptedDialogs dialogs;
    FixedPlatform platform{pathFromQt(QDir::tempPath())};
    Workspace workspace{dialogs, platform};
    pads::PadsHosts& pads = *workspace.pads();
    std::unique_ptr<ToolWindow> window = std::make_unique<ToolWindow>(workspace);
};

// The entry of that text (without the "&" marks) in a window's File menu.
inline QAction* fileAction(const QMainWindow& w, const QString& text) {
    for (QAction* a : w.menuBar()->actions().first()->menu()->actions())
        if (a->text().remove('&') == text)
            return a;
    return nullptr;
}

inline std::string fixture(const char* name) {
    return std::string(TALLOWIN_TEST_DATA) + "/" + name;
}

// Drags files onto a widget and drops them there, as a file manager does; true when the widget
// took the drag.
inline bool dropFiles(QWidget* on, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    const QPoint at = on->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &drop);
    return true;
}

// Right-clicks a widget at a point and, once its context menu is shown, clicks the entry of
// that text (without the "&" marks) as the user does; false when the menu had no such entry.
inline bool pickFromContextMenu(QWidget* on, QPoint at, const QString& entry) {
    struct Picker final : QObject {
        QString entry;
        bool found = false, shown = false;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* menu = qobject_cast<QMenu*>(o);
            if (!menu || e->type() != QEvent::Show || shown)
                return false;
            shown = true;
            // Clicked once the menu runs its own loop, as a person clicks a menu they see.
            QMetaObject::invokeMethod(
                menu,
                [this, m = QPointer<QMenu>(menu)] {
                    if (!m)
                        return;
                    for (QAction* a : m->actions())
                        if (a->text().remove('&') == entry && a->isEnabled()) {
                            found = true;
                            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
                            return;
                        }
                    m->close();
                },
                Qt::QueuedConnection);
            return false;
        }
    } picker;
    picker.entry = entry;
    QWidget* window = on->window();
    qApp->installEventFilter(&picker);
    QTest::mouseClick(on, Qt::RightButton, {}, at);
    // A desktop's right click also asks for the menu; QTest's click alone does not.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, on->mapToGlobal(at));
    QApplication::sendEvent(on, &menu);
    qApp->removeEventFilter(&picker);
    // A window manager gives the window back its activation when the menu closes; the offscreen
    // platform does not.
    if (!QApplication::activeWindow() && window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
    }
    return picker.found;
}

} // namespace tw::qt::test
