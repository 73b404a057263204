#include "app/qt/export_action.h"

#include "app/qt/file_questions.h"
#include "app/qt/qt_text.h"
#include "command/context.h"
#include "export/export_assembly.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "routing/command_guard.h"

#include <QAction>
#include <QWidget>

namespace tw::qt {
namespace {

// The folder of the workbook, or of the design it was made from; the current one for neither.
std::filesystem::path startFolder(Context& ctx) {
    const sheet::Workbook* book = ctx.excel.running() ? ctx.excel.activeWorkbook() : nullptr;
    if (!book)
        return {};
    return (book->path().empty() ? book->source() : book->path()).parent_path();
}

void askAndExport(QWidget* owner, Context& ctx, const FileQuestions& ask) {
    const QString folder = ask.exportFolder(owner, pathToQt(startFolder(ctx)));
    if (folder.isEmpty())
        return;
    const AssemblyExport request{pathFromQt(folder), "", "", {}};
    // Quick, and it ends in a message box: no busy cursor over that box.
    guardedCall(ctx, "Export for assembly", [&] { exportForAssembly(ctx, request); });
}

} // namespace

QAction* makeExportAction(QWidget* owner, Context& ctx, const FileQuestions& ask) {
    auto* action = new QAction(QObject::tr("Export for assembly…"), owner);
    action->setObjectName("exportForAssemblyAction");
    QObject::connect(action, &QAction::triggered, owner,
                     [owner, &ctx, &ask] { askAndExport(owner, ctx, ask); });
    return action;
}

} // namespace tw::qt
