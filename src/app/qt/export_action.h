#pragma once
// "Export for assembly…" on the tool window's context menu and in the File menus of the workbook
// and design windows: the active BOM workbook and the open board as the assembly house's BOM and
// placement files, in a folder the user chooses.

class QAction;
class QWidget;

namespace tw {
struct Context;
}

namespace tw::qt {

struct FileQuestions;

// The action, for a menu of `owner`; it asks for the folder through ask, which outlives it, then
// exports.
QAction* makeExportAction(QWidget* owner, Context& ctx, const FileQuestions& ask);

} // namespace tw::qt
