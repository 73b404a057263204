#pragma once
// "Attach part numbers…" on the tool window's context menu: the active BOM workbook's lines
// matched against a parts catalogue the user chooses, as the workbook's new sheet "Purchasing".

class QAction;

namespace tw::qt {

class ToolWindow;

// The action, for the window's context menu; it asks for the catalogue, then attaches, as one step
// of the workbook's undo.
QAction* makeAttachPartNumbersAction(ToolWindow& window);

} // namespace tw::qt
