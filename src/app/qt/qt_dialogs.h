#pragma once
// The dialogs and platform of the commands, in Qt: modal boxes over the window, reports opened
// by the desktop, never through a shell.

#include "hosts/dialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace tw::qt {

class QtDialogs final : public Dialogs {
public:
    // Boxes are centred over parent, which may be set later and may go away.
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    // Runs before each box shows, while the command is paused (the window refreshes its views).
    std::function<void()> beforeShow;

    Answer message(const std::string& id, const std::string& text, const std::string& title,
                   Buttons buttons) override;
    std::string input(const std::string& id, const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override;
    std::optional<std::filesystem::path> openFile(const std::string& id, const std::string& filter,
                                                  const std::string& title) override;

private:
    QPointer<QWidget> m_parent;
    QString m_lastFolder;
};

class QtPlatform final : public Platform {
public:
    // Throws Error when the desktop has no application for the file.
    void openInTextViewer(const std::filesystem::path& file) override;
    std::filesystem::path reportFolder() override;
    std::string shortDate() override;
    std::string shortTime() override;
};

} // namespace tw::qt
