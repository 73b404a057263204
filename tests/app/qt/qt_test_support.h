/*
 * Puts a ToolWindow on a workspace made with Pads::Without, its dialogs answered from a script.
 * Tests queue answers in dialogs, work the controls by object name and take input files from
 * fixture.
 */
#pragma once
// A window over scripted dialogs, and the handles tests reach its controls by.

#include "app/qt/qt_text.h"
#include "app/qt/tool_window.h"
#include "command/scripted_dialogs.h"
#include "hosts/sheet/sheet_app.h"

#include <QDir>
#include <QString>

#include <memory>
#include <string>

namespace tw::qt::test {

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
};

inline std::string fixture(const char* name) {
    return std::string(TALLOWIN_TEST_DATA) + "/" + name;
}

} // namespace tw::qt::test
