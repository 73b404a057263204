#include "app/qt/design_window.h"

#include "app/qt/pads_design_model.h"
#include "app/qt/pads_plan.h"
#include "app/qt/qt_text.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

namespace tw::qt {
namespace {

constexpr const char* kCloseUnsaved = "close-unsaved-design";

bool isBoard(const pads::PadsApp& app) {
    return app.kind() == pads::DesignKind::Board;
}

QString asciiEnding(const pads::PadsApp& app) {
    return isBoard(app) ? "asc" : "txt";
}

} // namespace

QString unsavedDesign(pads::PadsApp& app) {
    const pads::Document* doc = app.activeDocument();
    return doc && doc->modified() ? toQt(doc->name()) : QString();
}

DesignWindow::DesignWindow(pads::PadsApp& app, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_dialogs(dialogs), m_model(new DesignModel(app, this)),
      m_table(new QTableView(this)), m_plan(new DesignPlan(app, this)), m_split(new QSplitter(this)),
      m_status(new QLabel(this)) {
    setObjectName(isBoard(app) ? "LayoutWindow" : "LogicWindow");
    m_table->setObjectName("components");
    m_table->setModel(m_model);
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

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &DesignWindow::openDesign);
    file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { saveDesign(); });
    file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, [this] { saveDesignAs(); });
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);

    if (isBoard(app)) {
        QMenu* view = menuBar()->addMenu(tr("&View"));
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

    chooseSavePath = [this](const QString& suggested) {
        const QString filter =
            isBoard(m_app) ? tr("PADS Layout ASCII (*.asc)") : tr("PADS Logic ASCII (*.txt)");
        return QFileDialog::getSaveFileName(this, tr("Save As"), suggested, filter);
    };

    // "PADS is running" is this window being open.
    m_app.onStart = [this] {
        refresh();
        show();
        raise();
    };
    m_app.onDocument = [this] { refresh(); };

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(isBoard(app) ? 1100 : 800, screen.width() * 3 / 4),
           std::min(640, screen.height() * 3 / 4));
    refresh();
}

DesignWindow::~DesignWindow() {
    m_app.onStart = nullptr;
    m_app.onDocument = nullptr;
}

void DesignWindow::refresh() {
    const pads::Document* doc = m_app.activeDocument();
    setWindowTitle(toQt(m_app.name()) +
                   (doc ? " - " + toQt(doc->name()) + (doc->modified() ? " *" : "") : ""));
    m_syncing = true;
    const int rowsBefore = m_model->rowCount();
    m_model->refresh();
    if (m_model->rowCount() != rowsBefore)
        m_table->resizeColumnsToContents();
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
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selection.isEmpty())
        m_table->scrollTo(selection.first().topLeft(), QAbstractItemView::EnsureVisible);
}

void DesignWindow::tableSelectionChanged() {
    if (m_syncing)
        return;
    pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    const QItemSelectionModel* s = m_table->selectionModel();
    for (int r = 0; r < m_model->rowCount(); ++r)
        doc->component(static_cast<std::size_t>(r)).setSelected(s->isRowSelected(r));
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
    const QModelIndex at = m_model->index(part, 0);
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

void DesignWindow::openDesign() {
    if (!confirmDiscard())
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
        path += "." + asciiEnding(m_app);
    try {
        doc->saveAs(pathFromQt(path));
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return false;
    }
    refresh();
    return true;
}

bool DesignWindow::confirmDiscard() {
    const QString name = unsavedDesign(m_app);
    if (name.isEmpty())
        return true;
    const QString text = "以下设计尚未保存:\n" + name + "\n是否关闭而不保存?";
    return m_dialogs.message(kCloseUnsaved, fromQt(text), "Tallowin", Buttons::YesNo) == Answer::Yes;
}

void DesignWindow::discardAndClose() {
    m_discarding = true;
    close();
    m_discarding = false;
}

void DesignWindow::closeEvent(QCloseEvent* event) {
    if (!m_discarding && !confirmDiscard()) {
        event->ignore();
        return;
    }
    // Quitting PADS closes its design.
    m_app.quit();
    event->accept();
}

} // namespace tw::qt
