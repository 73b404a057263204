#include "app/qt/tool_window.h"

#include "app/qt/design_window.h"
#include "app/qt/qt_text.h"
#include "app/qt/workbook_window.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

// A button's command run to its end, one step of undo in each window it changed, and the windows
// with its result brought forward beside this one.
namespace tw::qt {
namespace {

class BusyCursor final {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The narrowest a result window is made to fit beside this one.
constexpr int kNarrowestBeside = 400;
constexpr int kGap = 8;

bool changesWorkbooks(Button button) {
    return button == Button::CreateBom || button == Button::FormatBom || button == Button::Compare;
}

} // namespace

Status ToolWindow::run(Button button) {
    // One command at a time: a click that arrives while a box of a command is open waits.
    if (m_running)
        return Status::Stopped;
    m_running = true;
    m_ctx.software = fromQt(m_combo->currentText());
    m_ctx.findText = fromQt(m_find->text());
    const std::size_t booksBefore = m_ctx.excel.workbookCount();
    // What the command may change is taken first, so its change is one step of undo. Find only
    // selects and moves the view.
    const bool undoable = button != Button::Find;
    WorkbookWindow::Before books = undoable ? m_workbooks->beforeCommand() : WorkbookWindow::Before{};
    std::optional<DesignWindow::Before> layout, logic;
    if (undoable && m_layout)
        layout = m_layout->beforeCommand();
    if (undoable && m_logic)
        logic = m_logic->beforeCommand();
    Status status;
    {
        const BusyCursor busy;
        status = press(m_ctx, button);
    }
    m_running = false;
    if (undoable) {
        const QString name = toQt(std::string(buttonName(button)));
        m_workbooks->afterCommand(std::move(books), name);
        if (m_layout)
            m_layout->afterCommand(std::move(layout), name, m_ctx.changes);
        if (m_logic)
            m_logic->afterCommand(std::move(logic), name, m_ctx.changes);
    }
    // Find part empties the box once it has searched.
    m_find->setText(toQt(m_ctx.findText));
    refreshWorkbooks();
    refreshDesigns();
    const bool booksChanged =
        m_ctx.excel.workbookCount() > booksBefore || (status == Status::Done && changesWorkbooks(button));
    if (m_ctx.excel.running() && m_ctx.excel.workbookCount() > 0 && booksChanged)
        present(*m_workbooks);
    if (status == Status::Done)
        for (DesignWindow* w : changedDesignWindows(button)) {
            present(*w);
            // Find keeps the rest of the selection: the table goes to the part found.
            if (button == Button::Find)
                w->showPart(m_ctx.state.LastFoundPart);
        }
    // A cancelled dialogue ends the command only: the open workbooks live in this program and
    // ending it would take them with it.
    return status;
}

std::vector<DesignWindow*> ToolWindow::changedDesignWindows(Button button) const {
    const std::string& software = m_ctx.software;
    DesignWindow* chosen = software.find("Layout") != std::string::npos  ? m_layout.get()
                           : software.find("Logic") != std::string::npos ? m_logic.get()
                                                                         : nullptr;
    std::vector<DesignWindow*> out;
    switch (button) {
    case Button::Rename:
        out = {m_logic.get()};
        break;
    case Button::Align:
        out = {m_layout.get()};
        break;
    case Button::Find:
        // With no software chosen, Find searches both designs.
        if (software.empty() || software == kInitialSoftwareText)
            out = {m_layout.get(), m_logic.get()};
        else
            out = {chosen};
        break;
    case Button::AddValue:
    case Button::Modify:
        out = {chosen};
        break;
    default:
        break;
    }
    // Only a running application has a design to show.
    std::erase_if(out, [](const DesignWindow* w) { return !w || !w->isVisible(); });
    return out;
}

void ToolWindow::refreshWorkbooks() {
    if (m_ctx.excel.running())
        m_workbooks->refresh();
}

void ToolWindow::refreshDesigns() {
    for (DesignWindow* w : {m_layout.get(), m_logic.get()})
        if (w && w->isVisible())
            w->refresh();
}

void ToolWindow::present(QWidget& w) {
    // A result in a window the user put away is no result to them: it comes back from the task bar.
    w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
    const bool place = !w.isVisible() || w.frameGeometry().intersects(frameGeometry());
    w.show(); // first, so its frame is known
    if (place)
        placeBeside(w);
    w.raise();
    // Where there was no room beside, this window stays over the result, its buttons in reach.
    if (isVisible())
        raise();
}

void ToolWindow::placeBeside(QWidget& w) const {
    if (!isVisible())
        return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QRect tool = frameGeometry();
    // The window frame around the client area, as the window manager draws it.
    const QSize frame = w.frameGeometry().size() - w.geometry().size();
    const int right = area.right() - tool.right() - kGap - frame.width();
    const int left = tool.left() - area.left() - kGap - frame.width();
    const bool toRight = right >= left;
    const int room = std::min(toRight ? right : left, area.width());
    if (room < std::min(w.width(), kNarrowestBeside))
        return;
    const int width = std::min(w.width(), room);
    w.resize(width, std::min(w.height(), area.height() - frame.height()));
    const int x = toRight ? tool.right() + kGap + 1 : tool.left() - kGap - width - frame.width();
    const int y =
        std::clamp(tool.top(), area.top(), std::max(area.top(), area.bottom() - w.height() - frame.height()));
    w.move(x, y);
}

} // namespace tw::qt
