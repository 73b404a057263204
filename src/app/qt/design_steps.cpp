#include "app/qt/design_window.h"

#include "app/qt/qt_text.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QTableWidget>
#include <QUndoStack>

// A command's change of the design as one step of undo, and the "Changes" panel listing it.
namespace tw::qt {
namespace {

std::vector<std::string> selectedParts(const pads::Document& doc) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < doc.componentCount(); ++i)
        if (doc.component(i).selected())
            out.push_back(doc.component(i).name());
    return out;
}

// A command's change of the design, made already: undo and redo put its lines back.
class DesignStep final : public QUndoCommand {
public:
    DesignStep(DesignWindow& window, DesignWindow::Before before, LineStore after,
               std::vector<std::string> selectedAfter, const QString& text)
        : m_window(window), m_before(std::move(before)), m_after(std::move(after)),
          m_selectedAfter(std::move(selectedAfter)) {
        setText(text);
    }
    void undo() override { m_window.restoreDesign(m_before.lines, m_before.selected); }
    void redo() override {
        if (m_applied) {
            m_applied = false;
            return;
        }
        m_window.restoreDesign(m_after, m_selectedAfter);
    }

private:
    DesignWindow& m_window;
    DesignWindow::Before m_before;
    LineStore m_after;
    std::vector<std::string> m_selectedAfter;
    bool m_applied = true;
};

} // namespace

void DesignWindow::buildChangesPanel() {
    m_changes->setObjectName("changes");
    m_changes->setHorizontalHeaderLabels({tr("Designator"), tr("Attribute"), tr("Old"), tr("New")});
    m_changes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_changes->verticalHeader()->setVisible(false);
    m_changes->horizontalHeader()->setStretchLastSection(true);
    m_changesPanel->setObjectName("changesPanel");
    m_changesPanel->setWidget(m_changes);
    addDockWidget(Qt::BottomDockWidgetArea, m_changesPanel);
    m_changesPanel->hide();
}

std::optional<DesignWindow::Before> DesignWindow::beforeCommand() const {
    pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return std::nullopt;
    return Before{doc, doc->currentLines(), selectedParts(*doc)};
}

void DesignWindow::afterCommand(std::optional<Before> before, const QString& command,
                                const ChangeLog& changes) {
    pads::Document* doc = m_app.activeDocument();
    if (!before || !doc || doc != before->doc)
        return;
    LineStore after = doc->currentLines();
    if (before->lines.sameLines(after))
        return;
    m_undo->push(new DesignStep(*this, std::move(*before), std::move(after), selectedParts(*doc), command));
    showChanges(command, changes);
    if (!changes.empty())
        m_changesPanel->show();
}

void DesignWindow::restoreDesign(LineStore lines, const std::vector<std::string>& selected) {
    pads::Document* now = m_app.activeDocument();
    if (!now)
        return;
    // Lines that are those last saved are the saved design; any others are changes to save.
    const bool saved = m_saved && lines.sameLines(*m_saved);
    if (saved)
        lines = *m_saved;
    // The file is where the design is now (Save As may have moved it); the view and the layers
    // shown are the user's, not part of the change.
    lines.setPath(now->path());
    const pads::Extents view = now->viewExtents();
    std::vector<std::pair<std::string, bool>> layers;
    if (isBoard())
        for (int layer : now->layers())
            layers.emplace_back(now->layerName(layer), now->layerVisible(now->layerName(layer)));
    std::unique_ptr<pads::Document> doc;
    try {
        doc = pads::Document::restored(lines, saved);
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return;
    }
    doc->setViewExtents(view);
    for (const auto& [name, visible] : layers)
        try {
            doc->setLayerVisible(name, visible);
        } catch (const Error&) {
        }
    for (const std::string& name : selected)
        if (pads::Component* part = doc->find(name))
            part->setSelected(true);
    m_restoring = true;
    m_app.adopt(std::move(doc));
    m_restoring = false;
}

void DesignWindow::showChanges(const QString& command, const ChangeLog& changes) {
    m_changes->setRowCount(0);
    m_changes->setRowCount(static_cast<int>(changes.size()));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const DesignChange& c = changes[i];
        const std::string* texts[] = {&c.designator, &c.attribute, &c.before, &c.after};
        for (int col = 0; col < 4; ++col)
            m_changes->setItem(static_cast<int>(i), col, new QTableWidgetItem(toQt(*texts[col])));
    }
    m_changes->resizeColumnsToContents();
    m_changesPanel->setWindowTitle(
        command.isEmpty() ? tr("Changes") : tr("Changes made by %1: %2").arg(command).arg(changes.size()));
}

} // namespace tw::qt
