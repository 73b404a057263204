#include "app/qt/design_window.h"

#include "app/qt/qt_text.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>

// Opening, saving and closing the design, and the question asked before an unsaved one is closed.
namespace tw::qt {

QString unsavedDesign(pads::PadsApp& app) {
    const pads::Document* doc = app.activeDocument();
    return doc && doc->modified() ? toQt(doc->name()) : QString();
}

void DesignWindow::openDesign() {
    if (!settleUnsaved())
        return;
    const PadsStart& dialog = designDialog(m_app.kind());
    const auto path = m_dialogs.openFile(question::kDesign, dialog.filter, dialog.title);
    if (!path)
        return;
    try {
        m_app.open(*path);
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
    }
    refresh();
}

bool DesignWindow::openFile(const QString& path) {
    if (!settleUnsaved())
        return false;
    if (!m_app.running())
        m_app.start();
    bool opened = false;
    try {
        m_app.open(pathFromQt(path));
        opened = true;
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
    }
    refresh();
    return opened;
}

bool DesignWindow::saveDesign() {
    pads::Document* doc = m_app.activeDocument();
    return doc && keepWritten(*doc, [doc] { doc->save(); });
}

bool DesignWindow::saveDesignAs() {
    pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return false;
    QString path = chooseSavePath(pathToQt(doc->path()));
    if (path.isEmpty())
        return false;
    // PADS imports the file by its ending; a name typed without one gets the ASCII ending.
    if (QFileInfo(path).suffix().isEmpty())
        path += "." + designEnding();
    return keepWritten(*doc, [doc, &path] { doc->saveAs(pathFromQt(path)); });
}

bool DesignWindow::keepWritten(pads::Document& doc, const std::function<void()>& write) {
    try {
        write();
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return false;
    }
    m_saved = doc.currentLines();
    refresh();
    return true;
}

bool DesignWindow::hasUnsavedDesign() const {
    return !unsavedDesign(m_app).isEmpty();
}

bool DesignWindow::settleUnsaved() {
    const QString name = unsavedDesign(m_app);
    if (name.isEmpty())
        return true;
    switch (askUnsaved(QCoreApplication::translate("tw::qt::ToolWindow", "以下设计尚未保存:") + "\n" + name +
                       "\n" + QCoreApplication::translate("tw::qt::ToolWindow", "是否保存?"))) {
    case UnsavedChoice::Save:
        return saveDesign();
    case UnsavedChoice::Discard:
        return true;
    case UnsavedChoice::Cancel:
        return false;
    }
    return false;
}

void DesignWindow::discardAndClose() {
    m_discarding = true;
    close();
    m_discarding = false;
}

void DesignWindow::closeEvent(QCloseEvent* event) {
    if (!m_discarding && !settleUnsaved()) {
        event->ignore();
        return;
    }
    // Quitting PADS closes its design.
    m_app.quit();
    event->accept();
}

} // namespace tw::qt
