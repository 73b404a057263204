#include "app/qt/tool_window.h"

#include "app/qt/assembly_view_action.h"
#include "app/qt/catalogue_action.h"
#include "app/qt/design_window.h"
#include "app/qt/export_action.h"
#include "app/qt/fonts.h"
#include "app/qt/language.h"
#include "app/qt/qt_text.h"
#include "app/qt/revisions_action.h"
#include "app/qt/twips.h"
#include "app/qt/workbook_window.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace tw::qt {
namespace {

const QColor kWindowColour(0, 192, 192);
const QColor kComboColour(0, 255, 255);
const QColor kCreateBomColour(192, 192, 192);

void paint(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// A button that shows keyboard focus as a dotted frame inside its edge, whatever the style and
// the window's colours make of the style's own focus mark.
class FocusButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
};

const QStringList kDropEndings = {"xlsx", "asc", "txt"};

} // namespace

ToolWindow::ToolWindow(Workspace& workspace, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_ctx(workspace.context()),
      m_workbooks(std::make_unique<WorkbookWindow>(workspace.excel(), workspace.context().dialogs)) {
    setObjectName("Tool");
    setWindowTitle("Tallowin");
    setAutoFillBackground(true);
    paint(this, QPalette::Window, kWindowColour);
    setFixedSize(placed({0, 0, 3120, 3525}).size());
    buildControls();

    // "Excel is running" is the workbook window being open.
    workspace.excel().onStart = [this] {
        m_workbooks->refresh();
        present(*m_workbooks);
    };
    load();
    m_workbooks->addFileActions({makeExportAction(m_workbooks.get(), m_ctx, fileQuestions),
                                 makeAssemblyViewAction(m_workbooks.get(), m_ctx, fileQuestions)});
    if (workspace.pads())
        usePads(*workspace.pads());
}

ToolWindow::~ToolWindow() {
    m_ctx.excel.onStart = nullptr;
}

QRect ToolWindow::placed(QRect twips) const {
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height(), logicalDpiX());
}

QPushButton* ToolWindow::addButton(QWidget* container, const char* name, const char* caption, QRect twips,
                                   Button button) {
    auto* b = new FocusButton(QString::fromUtf8(caption), container);
    b->setObjectName(name);
    b->setGeometry(placed(twips));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, button] { run(button); });
    return b;
}

void ToolWindow::buildControls() {
    auto frame = [this](const char* name, const char* caption, QRect twips) {
        auto* f = new QGroupBox(QString::fromUtf8(caption), this);
        f->setObjectName(name);
        f->setGeometry(placed(twips));
        f->setAutoFillBackground(true);
        paint(f, QPalette::Window, kWindowColour);
        return f;
    };

    QGroupBox* frame1 = frame("Frame1", "Corvane", {60, 20, 2985, 735});
    QPushButton* command1 =
        addButton(frame1, "Command1", "Create BOM", {1650, 240, 1145, 320}, Button::CreateBom);
    paint(command1, QPalette::Button, kCreateBomColour);

    QGroupBox* frame2 = frame("Frame2", "PADS", {60, 800, 2985, 1740});
    QPushButton* command2 =
        addButton(frame2, "Command2", "Add Value", {1750, 270, 1000, 345}, Button::AddValue);
    QPushButton* command3 = addButton(frame2, "Command3", "Modify", {1750, 720, 1000, 355}, Button::Modify);

    QGroupBox* frame3 = frame("Frame3", "Tool", {60, 2640, 2985, 795});
    QPushButton* command4 =
        addButton(frame3, "Command4", "PADS-Protel", {230, 300, 1155, 345}, Button::PadsProtel);
    QPushButton* command5 =
        addButton(frame3, "Command5", "Format BOM", {1650, 300, 1125, 345}, Button::FormatBom);

    m_find = new QLineEdit(frame2);
    m_find->setObjectName("Text1");
    m_find->setGeometry(placed({240, 720, 975, 315}));
    m_find->setFont(findBoxFont());
    connect(m_find, &QLineEdit::returnPressed, this, [this] { run(Button::Find); });

    QPushButton* compare = addButton(frame2, "Compare", "Compare", {240, 270, 975, 345}, Button::Compare);
    QPushButton* command6 = addButton(frame2, "Command6", "Rename", {240, 1200, 975, 375}, Button::Rename);
    QPushButton* command7 = addButton(frame2, "Command7", "Align ", {1750, 1200, 1000, 355}, Button::Align);

    // The combo box belongs to the window and is drawn over Frame1, so it stays usable.
    m_combo = new QComboBox(this);
    m_combo->setObjectName("Combo1");
    m_combo->setEditable(true);
    // The typed text is what the commands compare: no completion, no additions to the list.
    m_combo->setCompleter(nullptr);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setGeometry(placed({240, 260, 1275, 300}));
    paint(m_combo, QPalette::Base, kComboColour);
    paint(m_combo, QPalette::Button, kComboColour);
    m_combo->raise();

    QWidget* order[] = {m_combo,  command1, command2, command3, command4,
                        command5, m_find,   compare,  command6, command7};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    m_combo->setFocus();
    addWindowActions();
}

void ToolWindow::addWindowActions() {
    // The window keeps its drawn size and has no menu bar: About and Quit are on its context
    // menu and keys, and in the menus of the workbook and design windows.
    auto* about = new QAction(tr("&About Tallowin"), this);
    about->setObjectName("aboutAction");
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, [this] { makeAboutBox(this)->exec(); });
    auto* quit = new QAction(tr("&Quit"), this);
    quit->setObjectName("quit");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [] { QApplication::closeAllWindows(); });
    auto* revisions = makeRevisionsAction(this, m_ctx, [this] {
        refreshWorkbooks();
        present(*m_workbooks);
    });
    addActions({addEncodingMenu(), makeLanguageAction(this), about,
                makeAssemblyViewAction(this, m_ctx, fileQuestions),
                makeExportAction(this, m_ctx, fileQuestions), revisions, makeAttachPartNumbersAction(*this),
                quit});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setAcceptDrops(true);
    askUnsaved = unsavedQuestionOver(this);
}

void ToolWindow::load() {
    m_combo->clear();
    for (const std::string& item : softwareList())
        m_combo->addItem(toQt(item));
    m_combo->setEditText(toQt(kInitialSoftwareText));
    m_find->setText(toQt(kInitialFindText));
    // The box is narrower than "Altium Designer"; its list is as wide as its longest text.
    int widest = 0;
    for (int i = 0; i < m_combo->count(); ++i)
        widest = std::max(widest, m_combo->view()->fontMetrics().horizontalAdvance(m_combo->itemText(i)));
    const int margins = 4 * m_combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                        m_combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    m_combo->view()->setMinimumWidth(widest + margins);
}

void ToolWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
}

void ToolWindow::usePads(pads::PadsHosts& hosts) {
    m_logic.reset();
    m_layout.reset();
    m_ctx.pads = &hosts;
    setTextEncoding(m_ctx, m_ctx.textEncoding); // the hosts read as the window chose
    m_layout = std::make_unique<DesignWindow>(hosts.layout, m_ctx.dialogs);
    addAssemblyViewAction(*m_layout, m_ctx, fileQuestions);
    m_logic = std::make_unique<DesignWindow>(hosts.logic, m_ctx.dialogs);
    for (DesignWindow* w : {m_layout.get(), m_logic.get()})
        w->addFileActions(
            {makeExportAction(w, m_ctx, fileQuestions), makeAssemblyViewAction(w, m_ctx, fileQuestions)});
    // However the application starts (a command, a design named on the command line or dropped),
    // its window comes up beside this one, not over the buttons.
    for (const auto& [app, w] :
         {std::pair{&hosts.layout, m_layout.get()}, std::pair{&hosts.logic, m_logic.get()}}) {
        std::function<void()> shows = std::move(app->onStart);
        app->onStart = [this, w, shows] {
            if (shows)
                shows();
            present(*w);
        };
    }
}

bool ToolWindow::saveAll() {
    if (!m_workbooks->saveAll())
        return false;
    for (DesignWindow* w : {m_layout.get(), m_logic.get()})
        if (w && w->hasUnsavedDesign() && !w->saveDesign())
            return false;
    return true;
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    const QString workbooks = unsavedWorkbooks(m_ctx.excel);
    QStringList designs;
    if (m_ctx.pads)
        for (pads::PadsApp* app : {&m_ctx.pads->layout, &m_ctx.pads->logic})
            if (const QString name = unsavedDesign(*app); !name.isEmpty())
                designs << name;
    if (!workbooks.isEmpty() || !designs.isEmpty()) {
        QString text;
        if (!workbooks.isEmpty())
            text += tr("以下工作簿尚未保存:") + "\n" + workbooks + "\n";
        if (!designs.isEmpty())
            text += tr("以下设计尚未保存:") + "\n" + designs.join('\n') + "\n";
        text += tr("是否保存?");
        const UnsavedChoice choice = askUnsaved(text);
        if (choice == UnsavedChoice::Cancel || (choice == UnsavedChoice::Save && !saveAll())) {
            event->ignore();
            return;
        }
    }
    if (m_workbooks->isVisible())
        m_workbooks->discardAndClose();
    for (DesignWindow* w : {m_layout.get(), m_logic.get()})
        if (w && w->isVisible())
            w->discardAndClose();
    event->accept();
}

bool ToolWindow::openDropped(const QString& path) {
    const QString ending = QFileInfo(path).suffix().toLower();
    if (ending == "xlsx") {
        if (!m_ctx.excel.running())
            m_ctx.excel.start();
        m_workbooks->show();
        m_workbooks->raise();
        return m_workbooks->openFile(path);
    }
    DesignWindow* w = ending == "asc" ? m_layout.get() : ending == "txt" ? m_logic.get() : nullptr;
    return w && w->openFile(path);
}

void ToolWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_running && !droppedFiles(event->mimeData(), kDropEndings).isEmpty())
        event->acceptProposedAction();
}

void ToolWindow::dropEvent(QDropEvent* event) {
    // A drop while a command waits for an answer would change what the command works on.
    if (m_running)
        return;
    const QStringList files = droppedFiles(event->mimeData(), kDropEndings);
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    for (const QString& f : files)
        openDropped(f);
}

} // namespace tw::qt
