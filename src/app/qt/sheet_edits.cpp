/*
 * Turns clipboard and typed text into cell values and back, and makes such changes undoable.
 * fromTabSeparated() splits pasted text into rows, a CellBlock gives them a place, entryRefusal()
 * tells whether merges allow it, and EntryStep writes the cells. EntryStep remembers the values of
 * the cells it covers, while WorkbookStep keeps two states of the whole workbook. Both work on the
 * caller's workbook, so it must outlive them, and both report through their show callback once a
 * change is written.
 */
#include "app/qt/sheet_edits.h"

#include "app/qt/qt_text.h"
#include "common/number_text.h"
#include "hosts/sheet/worksheet.h"

#include <algorithm>

namespace tw::qt {
namespace {

bool overlaps(const RangeRef& a, const RangeRef& b) {
    return !(a.last.row < b.first.row || a.first.row > b.last.row || a.last.col < b.first.col ||
             a.first.col > b.last.col);
}

bool inside(const RangeRef& a, const RangeRef& b) {
    return a.first.row >= b.first.row && a.last.row <= b.last.row && a.first.col >= b.first.col &&
           a.last.col <= b.last.col;
}

// A cell a merge hides: part of a merge, not its top-left cell.
bool hidden(const sheet::Worksheet& ws, std::size_t row, std::size_t col) {
    return std::any_of(ws.merges().begin(), ws.merges().end(), [&](const RangeRef& m) {
        return row >= m.first.row && row <= m.last.row && col >= m.first.col && col <= m.last.col &&
               (row != m.first.row || col != m.first.col);
    });
}

QString quotedField(const QString& text) {
    if (!text.contains('\t') && !text.contains('\n') && !text.contains('\r') && !text.contains('"'))
        return text;
    QString q = text;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

} // namespace

RangeRef CellBlock::range() const {
    // The widest row sets the width, and a block without fields still covers one cell. Rows of 2
    // and 4 fields placed at row 3, column 2 cover rows 3 to 4 and columns 2 to 5.
    std::size_t cols = 1;
    for (const QStringList& r : rows)
        cols = std::max(cols, static_cast<std::size_t>(r.size()));
    const std::size_t n = std::max<std::size_t>(rows.size(), 1);
    return {topLeft, {topLeft.row + n - 1, topLeft.col + cols - 1}};
}

std::string entryText(const sheet::Worksheet& ws, std::size_t row, std::size_t col) {
    const Value& v = ws.value(row, col);
    if (!v.isText() || ws.format(row, col).isText())
        return v.toText();
    const std::string& s = v.text();
    // An apostrophe in front marks the entry as text: the text 12.5 becomes '12.5 so it does not
    // read as a number, and a text that begins with an apostrophe gets a second one.
    return parsePlainDecimal(s) || s.starts_with('\'') ? "'" + s : s;
}

QString tabSeparated(const sheet::Worksheet& ws, const RangeRef& r) {
    QString out;
    for (std::size_t row = r.first.row; row <= r.last.row; ++row) {
        QStringList fields;
        for (std::size_t col = r.first.col; col <= r.last.col; ++col)
            fields << quotedField(toQt(ws.displayText(row, col)));
        // Every row ends with a newline, the last too; fromTabSeparated() takes that as the end of
        // a row, not as one more.
        out += fields.join('\t') + '\n';
    }
    return out;
}

std::vector<QStringList> fromTabSeparated(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            continue;
        }
        // Only a quote at the start of a field opens quoting; in 5" wide it stays an ordinary
        // character.
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == '\t') {
            row << field;
            field.clear();
            fieldStarted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Keeps a last row without a line break. fieldStarted covers a field of just two quotes, which
    // is empty yet counts, and a quote never closed, whose text is kept.
    if (fieldStarted || !row.isEmpty() || !field.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

std::optional<QString> entryRefusal(const sheet::Worksheet& ws, const RangeRef& r) {
    // A merge may lie wholly within the range or be entered through its top-left cell alone. With
    // B2:C3 merged, A1:D4 and B2 pass, while B2:B3 is refused.
    for (const RangeRef& m : ws.merges())
        if (overlaps(m, r) && !inside(m, r) &&
            !(m.first.row == r.first.row && m.first.col == r.first.col && r.rows() == 1 && r.cols() == 1))
            return QObject::tr("Cannot change part of a merged cell (%1).").arg(toQt(rangeAddress(m)));
    return std::nullopt;
}

EntryStep::EntryStep(sheet::Workbook& book, std::size_t sheet, std::vector<CellBlock> blocks, ShowChange show,
                     const QString& text)
    : m_book(book), m_sheet(sheet), m_blocks(std::move(blocks)), m_show(std::move(show)) {
    setText(text);
}

void EntryStep::redo() {
    sheet::Worksheet& ws = m_book.sheet(m_sheet);
    // The first run enters the text and reads back what each cell then holds; later runs store
    // those values directly, so the text is not entered again.
    if (m_done.empty()) {
        for (const CellBlock& b : m_blocks) {
            const RangeRef r = b.range();
            Done block{r, Table(r.rows(), r.cols()), Table(r.rows(), r.cols())};
            for (std::size_t i = 1; i <= r.rows(); ++i)
                for (std::size_t j = 1; j <= r.cols(); ++j) {
                    const std::size_t row = r.first.row + i - 1, col = r.first.col + j - 1;
                    block.before(i, j) = ws.value(row, col);
                    // A row shorter than the block's widest gives empty entries for the rest, so
                    // old content there is replaced as well.
                    const QStringList& fields = b.rows[i - 1];
                    const QString entry = j <= static_cast<std::size_t>(fields.size())
                                              ? fields[static_cast<qsizetype>(j - 1)]
                                              : QString();
                    // Hidden cells are left alone, so before and after hold the same value for
                    // them.
                    if (!hidden(ws, row, col))
                        ws.setValue(row, col, Value(fromQt(entry)));
                    block.after(i, j) = ws.value(row, col);
                }
            m_done.push_back(std::move(block));
        }
    } else {
        for (const Done& block : m_done)
            for (std::size_t i = 1; i <= block.range.rows(); ++i)
                for (std::size_t j = 1; j <= block.range.cols(); ++j)
                    ws.storeValue(block.range.first.row + i - 1, block.range.first.col + j - 1,
                                  block.after(i, j));
    }
    ws.markChanged();
    // Called only after all blocks are written, so that no view is told of a half-made change.
    for (const Done& block : m_done)
        m_show(m_book, m_sheet, &block.range);
}

void EntryStep::undo() {
    sheet::Worksheet& ws = m_book.sheet(m_sheet);
    for (const Done& block : m_done)
        for (std::size_t i = 1; i <= block.range.rows(); ++i)
            for (std::size_t j = 1; j <= block.range.cols(); ++j)
                ws.storeValue(block.range.first.row + i - 1, block.range.first.col + j - 1,
                              block.before(i, j));
    ws.markChanged();
    for (const Done& block : m_done)
        m_show(m_book, m_sheet, &block.range);
}

// The before state must be taken ahead of the change and this step built after it, as the
// constructor takes the book's present state for redo().
WorkbookStep::WorkbookStep(sheet::Workbook& book, sheet::Workbook::State before, ShowChange show,
                           const QString& text)
    : m_book(book), m_before(std::move(before)), m_after(book.state()), m_show(std::move(show)) {
    setText(text);
}

void WorkbookStep::redo() {
    // Pushed once the change is made: the first redo has nothing to do.
    if (m_applied) {
        m_applied = false;
        return;
    }
    m_book.restore(m_after);
    m_show(m_book, 0, nullptr);
}

void WorkbookStep::undo() {
    m_book.restore(m_before);
    m_show(m_book, 0, nullptr);
}

} // namespace tw::qt
