#pragma once
// A worksheet as a spreadsheet draws it and edits it: column widths, merged cells, taller rows for
// larger fonts, cell borders and the filter buttons; typing, F2 or a double click edits a cell,
// Enter and Tab enter it and move on, Escape leaves it as it was.

#include "app/qt/sheet_edits.h"

#include <QPointer>
#include <QTableView>

#include <cstddef>
#include <functional>
#include <vector>

namespace tw::sheet {
class SheetApp;
class Worksheet;
} // namespace tw::sheet

namespace tw::qt {

class SheetModel;

// What the view asks of its window, which makes each an undoable step.
struct SheetEditHooks {
    std::function<void(std::vector<CellBlock> blocks, const QString& what)> enter;
    std::function<void(std::size_t row, std::size_t count)> insertRows;
    std::function<void(std::size_t row, std::size_t count)> deleteRows;
};

class SheetView final : public QTableView {
    Q_OBJECT
public:
    SheetView(sheet::SheetApp& app, std::size_t book, std::size_t sheet, QWidget* parent = nullptr);
    SheetModel& sheetModel() const { return *m_model; }

    // Makes the sheet editable through hooks.
    void setEditHooks(SheetEditHooks hooks);
    // Enters what the open cell editor holds, as Enter would, staying on the cell.
    void commitEdit();

    void copy();
    void cut();
    void paste();
    // Empties the selected cells (the Delete key).
    void clearContents();
    // Above the selected rows, as many rows as are selected; the selected rows themselves.
    void insertRows();
    void deleteRows();
    // The selected block, or the current cell; nothing without either.
    std::optional<RangeRef> selectedBlock() const;
    // Selects r, its top-left cell current; the view does not scroll.
    void selectBlock(const RangeRef& r);

    // Shows the cells of r as they are now; their rows fit their texts again.
    void cellsChanged(const RangeRef& r);
    // Shows the whole sheet as it is now (rows inserted or deleted, a step undone), keeping the
    // current cell, the selected block and the place scrolled to.
    void reload();
    // The text a tooltip shows for a cell: its whole text when the cell cuts it, broken into the
    // lines the cell wraps it into; empty when the cell shows it all.
    QString cutText(const QModelIndex& index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class CellDelegate;
    void moveBy(int rows, int cols);
    void showMenuAt(QPoint global);
    void applyLayout();
    // Rows grow for larger fonts and for wrapped texts, as a spreadsheet fits them.
    void fitRowHeights(const sheet::Worksheet& ws, std::size_t first, std::size_t last);
    // Filter buttons sit right of the heading texts: those columns are shown wide enough for both.
    void makeRoomForFilterButtons(const sheet::Worksheet& ws);
    int textWidth(const sheet::Worksheet& ws, std::size_t row, std::size_t col) const;

    SheetModel* m_model;
    SheetEditHooks m_hooks;
    QPointer<QWidget> m_editor;
};

} // namespace tw::qt
