#include "app/qt/revisions_action.h"

#include "app/qt/qt_text.h"
#include "command/context.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "revisions/diff_sheets.h"
#include "revisions/revisions.h"
#include "routing/command_guard.h"
#include "routing/routing.h"

#include <QAction>
#include <QApplication>
#include <QObject>
#include <QWidget>

namespace tw::qt {
namespace {

constexpr const char* kRevisionFilter =
    "BOM or design,*.xlsx;*.asc;*.txt;*.net;*.cmp;*.out,所有文件(*.*),*.*";

revisions::Reader createBomReader(const std::string& software) {
    const Route* r = routeFor(Button::CreateBom, software);
    return r ? r->routine : nullptr;
}

void askAndCompare(Context& ctx, const std::function<void()>& showWorkbooks) {
    const auto oldFile = ctx.dialogs.openFile(kOldRevisionQuestion, kRevisionFilter,
                                              fromQt(QObject::tr("Compare revisions: the old revision")));
    if (!oldFile)
        return;
    const auto newFile = ctx.dialogs.openFile(kNewRevisionQuestion, kRevisionFilter,
                                              fromQt(QObject::tr("Compare revisions: the new revision")));
    if (newFile)
        compareRevisions(ctx, *oldFile, *newFile, showWorkbooks);
}

} // namespace

QAction* makeRevisionsAction(QWidget* owner, Context& ctx, std::function<void()> showWorkbooks) {
    auto* action = new QAction(QObject::tr("Compare revisions…"), owner);
    action->setObjectName("compareRevisionsAction");
    QObject::connect(action, &QAction::triggered, owner,
                     [&ctx, show = std::move(showWorkbooks)] { askAndCompare(ctx, show); });
    return action;
}

void compareRevisions(Context& ctx, const std::filesystem::path& oldFile,
                      const std::filesystem::path& newFile, const std::function<void()>& showWorkbooks) {
    std::optional<revisions::Diff> diff;
    revisions::DiffJob job;
    job.oldSide = {oldFile, {}, {}};
    job.newSide = {newFile, {}, {}};
    job.readerFor = &createBomReader;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status status = guardedCall(ctx, "Compare revisions", [&] {
        diff = revisions::diffRevisions(ctx, job);
        if (!ctx.excel.running())
            ctx.excel.start();
        revisions::writeDiffWorkbook(ctx.excel, *diff);
    });
    QApplication::restoreOverrideCursor();
    if (status != Status::Done)
        return;
    showWorkbooks();
    std::string said;
    for (const std::string& note : diff->notes)
        said += note + "\n";
    ctx.dialogs.notify(said + revisions::summary(*diff));
}

} // namespace tw::qt
