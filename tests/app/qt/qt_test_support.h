#pragma once
// A window over scripted dialogs, and the handles tests reach its controls by.

#include "app/qt/app_menus.h"
#include "app/qt/qt_text.h"
#include "app/qt/tool_window.h"
#include "command/scripted_dialogs.h"
#include "hosts/sheet/sheet_app.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QString>
#include <QStringList>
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

    template <class W> W* control(const char* name) const {
        return window->findChild<W*>(QString::fromUtf8(name));
    }
};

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

} // namespace tw::qt::test
