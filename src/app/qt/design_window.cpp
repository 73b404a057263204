#include "app/qt/design_window.h"

#include "app/qt/design_print.h"
#include "app/qt/natural_sort.h"
#include "app/qt/pads_design_model.h"
#include "app/qt/pads_plan.h"
#include "app/qt/print_pages.h"
#include "app/qt/qt_text.h"
#include "app/qt/sheet_print.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>

namespace tw::qt {

DesignWindow::DesignWindow(pads::PadsApp& app, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_dialogs(dialogs), m_model(new DesignModel(app, this)),
      m_sorted(new NaturalSort(this)), m_table(new QTableView(this)), m_plan(new DesignPlan(app, this)),
      m_split(new QSplitter(this)), m_status(new QLabel(this)), m_recent(isBoard() ? "boards" : "schematics"),
      m_undo(new QUndoStack(this)), m_changes(new QTableWidget(0, 4, this)),
      m_changesPanel(new QDockWidget(tr("Changes"), this)) {
    setObjectName(isBoard() ? "LayoutWindow" : "LogicWindow");
    buildTable();

    m_split->addWidget(m_table);
    m_split->addWidget(m_plan);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);
    m_plan->setVisible(isBoard());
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

    buildChangesPanel();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QAction* changes = m_changesPanel->toggleViewAction();
    changes->setText(tr("&Changes of the Last Command"));
    view->addAction(changes);
    if (isBoard()) {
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
        const QString filter = isBoard() ? tr("PADS Layout ASCII (*.asc)") : tr("PADS Logic ASCII (*.txt)");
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
    resize(std::min(isBoard() ? 1100 : 800, screen.width() * 3 / 4), std::min(640, screen.height() * 3 / 4));
    refresh();
}

bool DesignWindow::isBoard() const {
    return m_app.kind() == pads::DesignKind::Board;
}

DesignWindow::~DesignWindow() {
    m_app.onStart = nullptr;
    m_app.onDocument = nullptr;
}

QString DesignWindow::designEnding() const {
    return isBoard() ? "asc" : "txt";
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
