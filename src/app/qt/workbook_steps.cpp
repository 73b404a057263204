#include "app/qt/workbook_window.h"

#include "app/qt/qt_text.h"
#include "app/qt/sheet_view.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"

#include <QUndoGroup>
#include <QUndoStack>

#include <algorithm>

// Each workbook's undo steps: the user's entries and row changes, and a command's change.
namespace tw::qt {
namespace {

// Undo keeps this many steps of each workbook: a step of a command holds whole workbooks.
constexpr int kUndoSteps = 100;

} // namespace

QUndoStack& WorkbookWindow::undoStack(const sheet::Workbook& book) {
    QUndoStack*& stack = m_stacks[&book];
    if (!stack) {
        stack = new QUndoStack(m_undo);
        stack->setUndoLimit(kUndoSteps);
        m_undo->addStack(stack);
        // The stack's clean state is the saved workbook: one never saved, or changed before its
        // first step, has none to come back to.
        if (book.unsaved())
            stack->resetClean();
        connect(stack, &QUndoStack::cleanChanged, this, [this, key = &book](bool clean) {
            const std::size_t b = bookIndex(key); // compared only: the book may be gone
            if (!clean || b == 0)
                return;
            m_app.workbook(b).markSaved();
            updateTitles();
        });
    }
    return *stack;
}

void WorkbookWindow::forgetStack(const sheet::Workbook& book) {
    const auto it = m_stacks.find(&book);
    if (it == m_stacks.end())
        return;
    // A stack going away says it is clean; that says nothing of the workbook.
    it->second->disconnect(this);
    m_undo->removeStack(it->second);
    delete it->second;
    m_stacks.erase(it);
}

void WorkbookWindow::forgetClosedBooks() {
    std::vector<const sheet::Workbook*> closed;
    for (const auto& [book, stack] : m_stacks)
        if (bookIndex(book) == 0)
            closed.push_back(book);
    for (const sheet::Workbook* book : closed)
        forgetStack(*book);
}

SheetEditHooks WorkbookWindow::editHooks(std::size_t book, std::size_t sheet) {
    SheetEditHooks hooks;
    hooks.enter = [this, book, sheet](std::vector<CellBlock> blocks, const QString& what) {
        enter(book, sheet, std::move(blocks), what);
    };
    hooks.insertRows = [this, book, sheet](std::size_t row, std::size_t count) {
        changeRows(book, sheet, row, count, true);
    };
    hooks.deleteRows = [this, book, sheet](std::size_t row, std::size_t count) {
        changeRows(book, sheet, row, count, false);
    };
    return hooks;
}

void WorkbookWindow::showChange(sheet::Workbook& book, std::size_t sheet, const RangeRef* cells) {
    if (!cells) {
        refresh();
        return;
    }
    if (SheetView* view = sheetView(bookIndex(&book), sheet))
        view->cellsChanged(*cells);
    updateTitles();
}

void WorkbookWindow::enter(std::size_t book, std::size_t sheet, std::vector<CellBlock> blocks,
                           const QString& what) {
    if (book < 1 || book > m_app.workbookCount())
        return;
    sheet::Workbook& wb = m_app.workbook(book);
    if (sheet < 1 || sheet > wb.sheetCount())
        return;
    const sheet::Worksheet& ws = wb.sheet(sheet);
    for (const CellBlock& b : blocks) {
        const RangeRef r = b.range();
        // Nothing is cut off: a block that does not fit is not entered at all.
        if (r.last.row > kMaxRows || r.last.col > kMaxCols) {
            m_dialogs.notify(
                fromQt(tr("The block of %1 rows and %2 columns does not fit on the sheet from %3.")
                           .arg(r.rows())
                           .arg(r.cols())
                           .arg(toQt(cellAddress(r.first)))));
            return;
        }
        if (const auto why = entryRefusal(ws, r)) {
            m_dialogs.notify(fromQt(*why));
            return;
        }
    }
    const bool oneBlock =
        blocks.size() == 1 && (blocks[0].range().rows() > 1 || blocks[0].range().cols() > 1);
    const RangeRef first = blocks.empty() ? RangeRef{} : blocks[0].range();
    undoStack(wb).push(new EntryStep(
        wb, sheet, std::move(blocks),
        [this](sheet::Workbook& b, std::size_t s, const RangeRef* cells) { showChange(b, s, cells); }, what));
    // A pasted block stays selected, as a spreadsheet leaves it.
    if (oneBlock)
        if (SheetView* view = sheetView(book, sheet))
            view->selectBlock(first);
}

void WorkbookWindow::changeRows(std::size_t book, std::size_t sheet, std::size_t row, std::size_t count,
                                bool insert) {
    if (book < 1 || book > m_app.workbookCount() || count == 0)
        return;
    sheet::Workbook& wb = m_app.workbook(book);
    if (sheet < 1 || sheet > wb.sheetCount())
        return;
    sheet::Workbook::State before = wb.state();
    try {
        if (insert)
            wb.sheet(sheet).insertRows(row, count);
        else
            wb.sheet(sheet).deleteShiftUp({{row, 1}, {row + count - 1, kMaxCols}});
    } catch (const Error& e) {
        m_dialogs.notify(e.what());
        return;
    }
    undoStack(wb).push(new WorkbookStep(
        wb, std::move(before),
        [this](sheet::Workbook& b, std::size_t s, const RangeRef* cells) { showChange(b, s, cells); },
        insert ? tr("Insert Rows") : tr("Delete Rows")));
    // Only this sheet's view shows it again: the view itself may be running the menu the change
    // came from.
    if (SheetView* view = sheetView(book, sheet))
        view->reload();
    updateTitles();
}

WorkbookWindow::Before WorkbookWindow::beforeCommand() {
    commitEditing();
    Before before;
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        sheet::Workbook& book = m_app.workbook(b);
        before.books.emplace_back(&book, book.state());
        before.unsaved.push_back(book.unsaved());
        // What the command changes marks the workbook again; the mark it had is given back after.
        book.markSaved();
    }
    return before;
}

void WorkbookWindow::afterCommand(Before before, const QString& command) {
    for (std::size_t i = 0; i < before.books.size(); ++i) {
        sheet::Workbook* book = before.books[i].first;
        if (bookIndex(book) == 0) // compared only: a workbook the command closed is gone
            continue;
        const bool changed = book->unsaved();
        if (before.unsaved[i])
            book->markUnsaved();
        if (changed)
            undoStack(*book).push(new WorkbookStep(
                *book, std::move(before.books[i].second),
                [this](sheet::Workbook& w, std::size_t s, const RangeRef* cells) { showChange(w, s, cells); },
                command));
    }
    // A workbook the command made may sit where a closed one was: the steps kept there are not its.
    for (std::size_t b = 1; b <= m_app.workbookCount(); ++b) {
        const sheet::Workbook* book = &m_app.workbook(b);
        if (std::none_of(before.books.begin(), before.books.end(),
                         [book](const auto& was) { return was.first == book; }))
            forgetStack(*book);
    }
    forgetClosedBooks();
    updateTitles();
}

} // namespace tw::qt
