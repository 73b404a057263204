#pragma once
// The two PADS applications the commands attach to, "PADS Logic" and "PADS Layout": whether each
// runs, its open design, and opening a design file.

#include "hosts/pads/document.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tw::pads {

class PadsApp final {
public:
    PadsApp(std::string name, DesignKind kind) : m_name(std::move(name)), m_kind(kind) {}

    const std::string& name() const noexcept { return m_name; }
    DesignKind kind() const noexcept { return m_kind; }

    // Whether the application runs (in the window: its design window is open).
    bool running() const noexcept { return m_running; }
    // Starts it; the window front end hooks this to open its design window.
    void start();
    void quit();
    std::function<void()> onStart;
    bool visible = false;

    // The open design, or null.
    Document* activeDocument() noexcept { return m_doc.get(); }
    // Opens a design of this application's kind; the open one stays when the file cannot be read.
    Document& open(const std::filesystem::path& path);
    // How open reads a file: "" for the automatic UTF-8 / GB18030 choice, else a name iconv knows.
    std::string textEncoding;
    void close();
    // Takes doc, of this application's kind, as the open design in place of the one open.
    void adopt(std::unique_ptr<Document> doc);
    // Called when a design was opened or closed.
    std::function<void()> onDocument;

private:
    std::string m_name;
    DesignKind m_kind;
    bool m_running = false;
    std::unique_ptr<Document> m_doc;
};

struct PadsHosts {
    PadsApp logic{"PADS Logic", DesignKind::Schematic};
    PadsApp layout{"PADS Layout", DesignKind::Board};
};

// The design open in the running application of that kind, or null: how the commands that never
// start PADS attach to it.
Document* runningDesign(PadsHosts* hosts, DesignKind kind);

} // namespace tw::pads
