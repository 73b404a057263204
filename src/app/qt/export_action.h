#pragma once
// "Export for assembly…" on the tool window's context menu: the active BOM workbook and the open
// board as the assembly house's BOM and placement files, in a folder the user chooses.

class QAction;
class QWidget;

namespace tw {
struct Context;
}

namespace tw::qt {

// The action, for the context menu of `owner`; it asks for the folder, then exports.
QAction* makeExportAction(QWidget* owner, Context& ctx);

} // namespace tw::qt
