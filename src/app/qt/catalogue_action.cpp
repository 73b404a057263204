#include "app/qt/catalogue_action.h"

#include "app/qt/qt_text.h"
#include "app/qt/tool_window.h"
#include "app/qt/workbook_window.h"
#include "catalogue/attach.h"
#include "catalogue/catalogue_location.h"
#include "command/context.h"
#include "common/errors.h"
#include "routing/command_guard.h"

#include <QAction>
#include <QFileDialog>

namespace tw::qt {
namespace {

// The user's own catalogue, chosen already where there is one.
void startAtOwnCatalogue(QFileDialog& dialog) {
    try {
        const std::filesystem::path own = catalogue::defaultCatalogueFile();
        dialog.setDirectory(pathToQt(own.parent_path()));
        if (std::filesystem::exists(own))
            dialog.selectFile(pathToQt(own));
    } catch (const Error&) {
        // No data folder: the dialogue starts where it starts.
    }
}

void askAndAttach(ToolWindow& window) {
    QFileDialog dialog(&window, QObject::tr("Parts Catalogue"));
    dialog.setObjectName("catalogueDialog");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QObject::tr("Parts catalogue (*.sqlite *.sqlite3 *.db)"), QObject::tr("All files (*)")});
    startAtOwnCatalogue(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string file = pathFromQt(dialog.selectedFiles().front()).string();
    Context& ctx = window.context();
    WorkbookWindow& books = window.workbookWindow();
    books.commitEditing();
    WorkbookWindow::Before before = books.beforeCommand();
    guardedCall(ctx, "Attach part numbers", [&] { catalogue::attachPartNumbers(ctx, {file, {}}); });
    books.afterCommand(std::move(before), QObject::tr("Attach part numbers"));
    window.refreshWorkbooks();
}

} // namespace

QAction* makeAttachPartNumbersAction(ToolWindow& window) {
    auto* action = new QAction(QObject::tr("Attach part numbers…"), &window);
    action->setObjectName("attachPartNumbersAction");
    QObject::connect(action, &QAction::triggered, &window, [&window] { askAndAttach(window); });
    return action;
}

} // namespace tw::qt
