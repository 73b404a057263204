#pragma once
// "Save assembly view…" on the context menus of the tool window and of the board's design window,
// and in the File menus of the workbook and design windows: the running board and its BOM lines
// as one HTML page.

#include <QString>

class QAction;
class QWidget;

namespace tw {
struct Context;
}

namespace tw::qt {

class DesignWindow;
struct FileQuestions;

// The action, for a menu of `owner`; it asks where to save through ask, which outlives it, then
// saves.
QAction* makeAssemblyViewAction(QWidget* owner, Context& ctx, const FileQuestions& ask);
// Puts it on the context menus of a board window's table and plan.
void addAssemblyViewAction(DesignWindow& window, Context& ctx, const FileQuestions& ask);

// Saves the view of the running board to path: the lines of the active workbook's "BOM Report"
// when it has one (edited values show), else Create BOM's. Says where it went, or why not.
void saveAssemblyView(Context& ctx, const QString& path);

} // namespace tw::qt
