#include "hosts/pads/pads_hosts.h"

#include "common/errors.h"

namespace tw::pads {

void PadsApp::start() {
    m_running = true;
    if (onStart)
        onStart();
}

void PadsApp::quit() {
    m_running = false;
    close();
}

Document& PadsApp::open(const std::filesystem::path& path) {
    auto doc = Document::open(path, textEncoding);
    if (doc->kind() != m_kind)
        throw Error(path.filename().string() + ": " + m_name + " cannot open it: it is a " +
                    (doc->kind() == DesignKind::Board ? "PADS Layout board" : "PADS Logic schematic"));
    m_doc = std::move(doc);
    m_running = true;
    if (onDocument)
        onDocument();
    return *m_doc;
}

void PadsApp::adopt(std::unique_ptr<Document> doc) {
    m_doc = std::move(doc);
    if (onDocument)
        onDocument();
}

void PadsApp::close() {
    m_doc.reset();
    if (onDocument)
        onDocument();
}

Document* runningDesign(PadsHosts* hosts, DesignKind kind) {
    if (!hosts)
        return nullptr;
    PadsApp& app = kind == DesignKind::Board ? hosts->layout : hosts->logic;
    return app.running() ? app.activeDocument() : nullptr;
}

} // namespace tw::pads
