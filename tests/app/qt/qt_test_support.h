#pragma once
// A window over scripted dialogs, and the handles tests reach its controls by.

#include "app/qt/app_menus.h"
#include "app/qt/qt_text.h"
#include "app/qt/tool_window.h"
#include "hosts/scripted_dialogs.h"
#include "hosts/sheet/sheet_app.h"

#include <QDir>
#include <QString>
#include <QStringList>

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
    ToolState state;
    sheet::SheetApp excel;
    ScriptedDialogs dialogs;
    FixedPlatform platform{pathFromQt(QDir::tempPath())};
    std::unique_ptr<ToolWindow> window = std::make_unique<ToolWindow>(state, excel, dialogs, platform);

    template <class W> W* control(const char* name) const {
        return window->findChild<W*>(QString::fromUtf8(name));
    }
};

inline std::string fixture(const char* name) {
    return std::string(TALLOWIN_TEST_DATA) + "/" + name;
}

} // namespace tw::qt::test
