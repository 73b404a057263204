#include "app/qt/design_window.h"

#include "app/qt/design_print.h"
#include "app/qt/pads_design_model.h"
#include "app/qt/pads_plan.h"
#include "app/qt/print_pages.h"
#include "app/qt/qt_text.h"
#include "app/qt/sheet_print.h"
#include "app/qt/workbook_window.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "common/natural_order.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>

namespace tw::qt {
namespace {

bool isBoard(const pads::PadsApp& app) {
    return app.kind() == pads::DesignKind::Board;
}

// Designators and values in the order an engineer counts them: R2 before R10.
class NaturalSort final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const int order =
            naturalCompare(left.data().toString().toStdString(), right.data().toString().toStdString());
        // Equal texts keep the design's order.
        return order != 0 ? order < 0 : left.row() < right.row();
    }
};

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

QString unsavedDesign(pads::PadsApp& app) {
    const pads::Document* doc = app.activeDocument();
    return doc && doc->modified() ? toQt(doc->name()) : QString();
}

DesignWindow::DesignWindow(pads::PadsApp& app, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_dialogs(dialogs), m_model(new DesignModel(app, this)),
      m_sorted(new NaturalSort(this)), m_table(new QTableView(this)), m_plan(new DesignPlan(app, this)),
      m_split(new QSplitter(this)), m_status(new QLabel(this)),
      m_recent(isBoard(app) ? "boards" : "schematics"), m_undo(new QUndoStack(this)),
      m_changes(new QTableWidget(0, 4, this)), m_changesPanel(new QDockWidget(tr("Changes"), this)) {
    setObjectName(isBoard(app) ? "LayoutWindow" : "LogicWindow");
    m_table->setObjectName("components");
    m_sorted->setSourceModel(m_model);
    m_table->setModel(m_sorted);
    // No column is sorted until the user clicks one; a third click goes back to the design's order.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DesignWindow::tableSelectionChanged);

    m_split->addWidget(m_table);
    m_split->addWidget(m_plan);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);
    m_plan->setVisible(isBoard(app));
    setCentralWidget(m_split);
    statusBar()->addWidget(m_status);
    connect(m_plan, &DesignPlan::partClicked, this, &DesignWindow::planClicked);

    QMenu* file = m_file = menuBar()->addMenu(tr("&File"));
    addDocumentActions(file, m_recent,
                       {[this] { openDesign(); }, [this](const QString& path) { openFile(path); },
                        [this] { saveDesign(); }, [this] { saveDesignAs(); }});
    file->addSeparator();
    file->addAction(tr("&Print…"), QKeySequence::Print, this, &DesignWindow::print)->setObjectName("print");
    m_afterPrint = file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);
    addQuitAction(file);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    addUndoActions(edit, m_undo->createUndoAction(this, tr("&Undo")),
                   m_undo->createRedoAction(this, tr("&Redo")));

    m_changes->setObjectName("changes");
    m_changes->setHorizontalHeaderLabels({tr("Designator"), tr("Attribute"), tr("Old"), tr("New")});
    m_changes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_changes->verticalHeader()->setVisible(false);
    m_changes->horizontalHeader()->setStretchLastSection(true);
    m_changesPanel->setObjectName("changesPanel");
    m_changesPanel->setWidget(m_changes);
    addDockWidget(Qt::BottomDockWidgetArea, m_changesPanel);
    m_changesPanel->hide();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* changes = m_changesPanel->toggleViewAction();
    changes->setText(tr("&Changes of the Last Command"));
    view->addAction(changes);
    if (isBoard(app)) {
        view->addAction(tr("Zoom to &Selection"), this, &DesignWindow::zoomToSelection);
        view->addAction(tr("&Whole Board"), this, &DesignWindow::zoomToBoard);
        QToolBar* layers = addToolBar(tr("Layers"));
        layers->setObjectName("layers");
        m_showTop = layers->addAction("Top");
        m_showBottom = layers->addAction("Bottom");
        for (QAction* a : {m_showTop, m_showBottom}) {
            a->setCheckable(true);
            a->setChecked(true);
            connect(a, &QAction::triggered, this, [this, a](bool on) {
                const pads::Document* doc = m_app.activeDocument();
                if (doc)
                    setLayerShown(a == m_showTop ? 1 : doc->bottomLayer(), on);
            });
        }
    }

    addHelpMenu(menuBar(), this);
    setAcceptDrops(true);

    chooseSavePath = [this](const QString& suggested) {
        const QString filter =
            isBoard(m_app) ? tr("PADS Layout ASCII (*.asc)") : tr("PADS Logic ASCII (*.txt)");
        return QFileDialog::getSaveFileName(this, tr("Save As"), suggested, filter);
    };
    askUnsaved = unsavedQuestionOver(this);
    choosePrinter = printDialogOver(this);

    // "PADS is running" is this window being open.
    m_app.onStart = [this] {
        refresh();
        show();
        raise();
    };
    m_app.onDocument = [this] {
        // Another design (or none) has no use for the steps of the one before.
        if (!m_restoring) {
            m_undo->clear();
            showChanges({}, {});
            const pads::Document* doc = m_app.activeDocument();
            m_saved = doc ? std::optional(doc->currentLines()) : std::nullopt;
        }
        refresh();
    };

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(isBoard(app) ? 1100 : 800, screen.width() * 3 / 4),
           std::min(640, screen.height() * 3 / 4));
    refresh();
}

DesignWindow::~DesignWindow() {
    m_app.onStart = nullptr;
    m_app.onDocument = nullptr;
}

QString DesignWindow::designEnding() const {
    return isBoard(m_app) ? "asc" : "txt";
}

int DesignWindow::designRow(int tableRow) const {
    return m_sorted->mapToSource(m_sorted->index(tableRow, 0)).row();
}

QModelIndex DesignWindow::tableIndex(int designRow, int column) const {
    return m_sorted->mapFromSource(m_model->index(designRow, column));
}

void DesignWindow::refresh() {
    const pads::Document* doc = m_app.activeDocument();
    if (doc && doc != m_lastShown)
        m_recent.add(pathToQt(doc->path()));
    m_lastShown = doc;
    setWindowTitle(toQt(m_app.name()) +
                   (doc ? " - " + toQt(doc->name()) + (doc->modified() ? " *" : "") : ""));
    m_syncing = true;
    const int rowsBefore = m_model->rowCount();
    m_model->refresh();
    if (m_model->rowCount() != rowsBefore)
        m_table->resizeColumnsToContents();
    else
        widenColumnsToFit();
    showSelectionInTable();
    m_syncing = false;
    if (m_showTop && doc) {
        for (const auto& [action, layer] :
             {std::pair{m_showTop, 1}, std::pair{m_showBottom, doc->bottomLayer()}}) {
            action->setText(toQt(doc->layerName(layer)));
            action->setChecked(doc->layerVisible(doc->layerName(layer)));
        }
    }
    m_plan->update();
    updateStatus();
}

void DesignWindow::widenColumnsToFit() {
    // A text a command wrote (a value, a new designator) is shown whole; widths the user made
    // wider stay.
    const QAbstractItemView& view = *m_table;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (view.sizeHintForColumn(c) > m_table->columnWidth(c))
            m_table->resizeColumnToContents(c);
}

void DesignWindow::showSelectionInTable() {
    pads::Document* doc = m_app.activeDocument();
    QItemSelection selection;
    const int last = m_model->columnCount() - 1;
    const int rows = m_model->rowCount();
    for (int r = 0; doc && r < rows;) {
        if (!doc->component(static_cast<std::size_t>(r)).selected()) {
            ++r;
            continue;
        }
        const int first = r;
        while (r < rows && doc->component(static_cast<std::size_t>(r)).selected())
            ++r;
        selection.select(m_model->index(first, 0), m_model->index(r - 1, last));
    }
    const QItemSelection shown = m_sorted->mapSelectionFromSource(selection);
    m_table->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    if (!shown.isEmpty())
        m_table->scrollTo(shown.first().topLeft(), QAbstractItemView::EnsureVisible);
}

void DesignWindow::showPart(const std::string& name) {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    for (std::size_t i = 0; i < doc->componentCount(); ++i)
        if (doc->component(i).name() == name) {
            m_table->scrollTo(tableIndex(static_cast<int>(i), 0), QAbstractItemView::EnsureVisible);
            if (isBoard(m_app))
                m_plan->frameFound(i);
            return;
        }
}

void DesignWindow::tableSelectionChanged() {
    if (m_syncing)
        return;
    pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    const QItemSelectionModel* s = m_table->selectionModel();
    for (int r = 0; r < m_model->rowCount(); ++r)
        doc->component(static_cast<std::size_t>(r)).setSelected(s->isRowSelected(tableIndex(r, 0).row()));
    m_plan->update();
    updateStatus();
}

void DesignWindow::planClicked(int part, Qt::KeyboardModifiers modifiers) {
    QItemSelectionModel* s = m_table->selectionModel();
    const bool adding = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    if (part < 0) {
        if (!adding)
            s->clearSelection();
        return;
    }
    const QModelIndex at = tableIndex(part, 0);
    s->select(at, (adding ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect) |
                      QItemSelectionModel::Rows);
    m_table->scrollTo(at);
}

void DesignWindow::setLayerShown(int layer, bool shown) {
    pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    try {
        doc->setLayerVisible(doc->layerName(layer), shown);
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
    }
    refresh();
}

void DesignWindow::zoomToSelection() {
    if (pads::Document* doc = m_app.activeDocument())
        doc->setExtentsToSelection();
    m_plan->update();
}

void DesignWindow::zoomToBoard() {
    if (pads::Document* doc = m_app.activeDocument())
        doc->setExtentsToSheet();
    m_plan->update();
}

void DesignWindow::updateStatus() {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc) {
        m_status->setText(tr("No design open"));
        return;
    }
    std::size_t selected = 0;
    for (std::size_t i = 0; i < doc->componentCount(); ++i)
        selected += doc->component(i).selected() ? 1u : 0u;
    m_status->setText(tr("%1 parts, %2 selected").arg(doc->componentCount()).arg(selected));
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
    if (isBoard(m_app))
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
    if (!doc)
        return false;
    try {
        doc->save();
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return false;
    }
    m_saved = doc->currentLines();
    refresh();
    return true;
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
    try {
        doc->saveAs(pathFromQt(path));
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return false;
    }
    m_saved = doc->currentLines();
    refresh();
    return true;
}

void DesignWindow::addFileActions(const QList<QAction*>& actions) {
    m_file->insertActions(m_afterPrint, actions);
}

void DesignWindow::print() {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc) {
        m_dialogs.notify(fromQt(tr("No design open")));
        return;
    }
    const sheet::Worksheet parts = tableSheet(*m_sorted, fromQt(tr("Parts")), doc->name());
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, parts);
    if (!choosePrinter(printer))
        return;
    printPages(printer, m_dialogs, [&](QPainter& painter) {
        printSheet(printer, painter, parts, {toQt(doc->name()), shortDate()});
    });
}

bool DesignWindow::hasUnsavedDesign() const {
    return !unsavedDesign(m_app).isEmpty();
}

bool DesignWindow::settleUnsaved() {
    const QString name = unsavedDesign(m_app);
    if (name.isEmpty())
        return true;
    switch (askUnsaved("以下设计尚未保存:\n" + name + "\n是否保存?")) {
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

void DesignWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData(), {designEnding()}).isEmpty())
        event->acceptProposedAction();
}

void DesignWindow::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData(), {designEnding()});
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // One design is open at a time: the first file dropped is the one opened.
    openFile(files.front());
}

} // namespace tw::qt
