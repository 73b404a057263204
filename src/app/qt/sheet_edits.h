#pragma once
// The workbook window's edits of its sheets, each one step of undo: values entered into blocks
// of cells, and a workbook's sheets put back as they stood (rows inserted or deleted, what a
// command changed). Copy and paste go as tab-separated text, as spreadsheets exchange it.

#include "common/a1.h"
#include "common/value.h"
#include "hosts/sheet/workbook.h"

#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw::qt {

// Texts entered into a block from its top-left cell, each through the entry rules; an empty text
// empties the cell.
struct CellBlock {
    CellRef topLeft;
    std::vector<QStringList> rows;
    RangeRef range() const;
};

// The cell's text as its editor opens with it: entered again it gives the same value, so a text
// the rules would read as a number keeps its apostrophe.
std::string entryText(const sheet::Worksheet& ws, std::size_t row, std::size_t col);

// The block as a spreadsheet copies it: fields by tabs, rows by line ends, a field holding a tab,
// a line end or a quote in quotes.
QString tabSeparated(const sheet::Worksheet& ws, const RangeRef& r);
// The rows of such a text; the line end after the last row ends it and adds no row.
std::vector<QStringList> fromTabSeparated(const QString& text);

// Why a block cannot be entered as it stands (it covers part of a merged cell), or nothing.
std::optional<QString> entryRefusal(const sheet::Worksheet& ws, const RangeRef& r);

// Tells the window what an undo or redo changed: cells of one sheet, or (null) the whole workbook.
using ShowChange = std::function<void(sheet::Workbook& book, std::size_t sheet, const RangeRef* cells)>;

class EntryStep final : public QUndoCommand {
public:
    EntryStep(sheet::Workbook& book, std::size_t sheet, std::vector<CellBlock> blocks, ShowChange show,
              const QString& text);
    void undo() override;
    void redo() override;

private:
    struct Done {
        RangeRef range;
        Table before, after; // the stored values
    };
    sheet::Workbook& m_book;
    std::size_t m_sheet;
    std::vector<CellBlock> m_blocks;
    std::vector<Done> m_done;
    ShowChange m_show;
};

// A workbook's change made already, from its state before to its state after.
class WorkbookStep final : public QUndoCommand {
public:
    WorkbookStep(sheet::Workbook& book, sheet::Workbook::State before, ShowChange show, const QString& text);
    void undo() override;
    void redo() override;

private:
    sheet::Workbook& m_book;
    sheet::Workbook::State m_before, m_after;
    ShowChange m_show;
    bool m_applied = true;
};

} // namespace tw::qt
