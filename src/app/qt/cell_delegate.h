#pragma once
// How a sheet view draws and edits a cell: wrapped texts broken as a spreadsheet breaks them,
// borders over the grid, filter buttons at the right, the cell's font in the editor, and Enter
// and Tab entering the text and moving on.

#include <QStringList>

class QAbstractItemDelegate;
class QFont;

namespace tw::qt {

class SheetView;

constexpr int kFilterButton = 12; // the button's side, in pixels

// The lines a wrapped text breaks into at width: between words, and inside a word longer than
// the cell.
QStringList wrappedLines(const QFont& font, const QString& text, int width);
// At least one.
int wrappedLineCount(const QFont& font, const QString& text, int width);

// The delegate of view, owned by it.
QAbstractItemDelegate* newCellDelegate(SheetView* view);

} // namespace tw::qt
