#include "app/qt/assembly_view_action.h"

#include "app/qt/design_window.h"
#include "app/qt/file_questions.h"
#include "app/qt/pads_plan.h"
#include "app/qt/qt_text.h"
#include "command/context.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "export/assembly_view.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QWidget>

namespace tw::qt {
namespace {

void askAndSave(QWidget* owner, Context& ctx, const FileQuestions& ask) {
    pads::Document* board = nullptr;
    try {
        board =
            ctx.pads ? attachPads(ctx, &ctx.pads->layout, designDialog(pads::DesignKind::Board)) : nullptr;
    } catch (const Error& e) {
        ctx.dialogs.notify(e.what());
        return;
    }
    if (!board)
        return;
    const std::filesystem::path design = board->path();
    const QString suggested = pathToQt(design.parent_path() / (design.stem().string() + "-assembly.html"));
    const QString path = ask.assemblyViewPage(owner, suggested);
    if (!path.isEmpty())
        saveAssemblyView(ctx, path);
}

} // namespace

QAction* makeAssemblyViewAction(QWidget* owner, Context& ctx, const FileQuestions& ask) {
    auto* action = new QAction(QObject::tr("Save assembly view…"), owner);
    action->setObjectName("assemblyViewAction");
    QObject::connect(action, &QAction::triggered, owner,
                     [owner, &ctx, &ask] { askAndSave(owner, ctx, ask); });
    return action;
}

void addAssemblyViewAction(DesignWindow& window, Context& ctx, const FileQuestions& ask) {
    for (QWidget* w : {static_cast<QWidget*>(window.table()), static_cast<QWidget*>(window.plan())}) {
        w->addAction(makeAssemblyViewAction(&window, ctx, ask));
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

void saveAssemblyView(Context& ctx, const QString& path) {
    sheet::Workbook* book = ctx.excel.running() ? ctx.excel.activeWorkbook() : nullptr;
    if (book && !book->findSheet("BOM Report"))
        book = nullptr;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AssemblyView(ctx, {pathFromQt(path), book});
        QApplication::restoreOverrideCursor();
    } catch (const Cancelled&) {
        QApplication::restoreOverrideCursor();
        return;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ctx.dialogs.notify(e.what());
        return;
    }
    ctx.dialogs.notify("Assembly view saved to " + fromQt(path) + "\nLines: " +
                       (book ? "the \"BOM Report\" of " + book->name() : std::string("Create BOM's")));
}

} // namespace tw::qt
