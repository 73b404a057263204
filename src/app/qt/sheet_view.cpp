#include "app/qt/sheet_view.h"

#include "app/qt/fonts.h"
#include "app/qt/qt_text.h"
#include "app/qt/sheet_model.h"
#include "hosts/sheet/worksheet.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>

#include <algorithm>

namespace tw::qt {
namespace {

// A spreadsheet breaks a wrapped text between words, and inside a word longer than the cell
// ("C1,C2,C3,..." has no break of its own).
QTextOption wrappedText(Qt::Alignment alignment) {
    QTextOption o(alignment);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// The lines a wrapped text breaks into at width.
QStringList wrappedLines(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrappedText(Qt::AlignLeft));
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int wrappedLineCount(const QFont& font, const QString& text, int width) {
    return std::max(1, static_cast<int>(wrappedLines(font, text, width).size()));
}

constexpr int kFilterButton = 12; // the button's side, in pixels

} // namespace

// Filter buttons sit at the right of the cell; borders are drawn over the grid. The editor takes
// the cell's font; Enter and Tab in it enter the text and move on as a spreadsheet does.
class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(SheetView* view) : QStyledItemDelegate(view), m_view(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setFont(index.data(Qt::FontRole).value<QFont>());
        m_view->m_editor = editor;
        return editor;
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool back = key->modifiers() & Qt::ShiftModifier;
            int rows = 0, cols = 0;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                rows = back ? -1 : 1;
                break;
            case Qt::Key_Tab:
                cols = 1;
                break;
            case Qt::Key_Backtab:
                cols = -1;
                break;
            default:
                return QStyledItemDelegate::eventFilter(object, event);
            }
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            m_view->moveBy(rows, cols);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.data(SheetModel::kWrapRole).toBool())
            paintWrapped(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
        const int bits = index.data(SheetModel::kBordersRole).toInt();
        // A left or top edge is drawn by this cell only where the neighbour draws no right or
        // bottom edge, so a line shared by two cells stays one line.
        auto neighbour = [&](int dr, int dc) {
            const QModelIndex n = index.sibling(index.row() + dr, index.column() + dc);
            return n.isValid() ? n.data(SheetModel::kBordersRole).toInt() : 0;
        };
        const int top = (bits >> 0) & 3, bottom = (bits >> 2) & 3, left = (bits >> 4) & 3,
                  right = (bits >> 6) & 3;
        const int ownTop = top && !((neighbour(-1, 0) >> 2) & 3) ? top : 0;
        const int ownLeft = left && !((neighbour(0, -1) >> 6) & 3) ? left : 0;
        if (!ownTop && !bottom && !ownLeft && !right)
            return;
        const QRect r = option.rect;
        painter->save();
        auto edge = [&](int kind, QRect line) {
            if (kind)
                painter->fillRect(line, Qt::black);
        };
        auto thick = [](int kind) { return kind == 2 ? 2 : 1; };
        edge(ownTop, QRect(r.left(), r.top(), r.width(), thick(ownTop)));
        edge(bottom, QRect(r.left(), r.bottom() + 1 - thick(bottom), r.width(), thick(bottom)));
        edge(ownLeft, QRect(r.left(), r.top(), thick(ownLeft), r.height()));
        edge(right, QRect(r.right() + 1 - thick(right), r.top(), thick(right), r.height()));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Right;
        option->decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    // The cell as the style draws it without its text, then the text wrapped as a spreadsheet does.
    void paintWrapped(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // The text stays clear of a filter button.
        const int button = index.data(SheetModel::kFilterRole).toBool() ? kFilterButton + margin : 0;
        painter->save();
        painter->setFont(o.font);
        painter->setPen(
            o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(o.rect.adjusted(margin, 0, -margin - button, 0)), text,
                          wrappedText(o.displayAlignment));
        painter->restore();
    }

    SheetView* m_view;
};

namespace {

QFont sheetFont() {
    QFont f = QApplication::font();
    useCjkFallback(f);
    f.setPointSizeF(sheet::CellFormat{}.fontSize);
    return f;
}

} // namespace

SheetView::SheetView(sheet::SheetApp& app, std::size_t book, std::size_t sheet, QWidget* parent)
    : QTableView(parent), m_model(new SheetModel(app, book, sheet, sheetFont(), this)) {
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verticalHeader(), &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { showMenuAt(verticalHeader()->mapToGlobal(at)); });
    setWordWrap(false);
    // Text that does not fit is cut at the cell's edge, as a spreadsheet does.
    setTextElideMode(Qt::ElideNone);
    setGridStyle(Qt::SolidLine);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(true);
    applyLayout();
}

void SheetView::applyLayout() {
    const sheet::Worksheet* ws = m_model->worksheet();
    const QFontMetrics base(m_model->cellFont(sheet::CellFormat{}.fontSize, false));
    const int digit = base.horizontalAdvance(QLatin1Char('0'));
    const int rowHeight = base.height() + 3;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setDefaultSectionSize(columnPixels(sheet::kDefaultColumnWidth, digit));
    if (!ws)
        return;

    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    for (int c = 0; c < cols; ++c) {
        const double width = ws->columnWidth(static_cast<std::size_t>(c) + 1);
        if (width != sheet::kDefaultColumnWidth)
            setColumnWidth(c, columnPixels(width, digit));
    }
    for (const RangeRef& m : ws->merges()) {
        if (m.first.row > static_cast<std::size_t>(rows) || m.first.col > static_cast<std::size_t>(cols))
            continue;
        if (m.rows() > 1 || m.cols() > 1)
            setSpan(static_cast<int>(m.first.row - 1), static_cast<int>(m.first.col - 1),
                    static_cast<int>(m.rows()), static_cast<int>(m.cols()));
    }
    makeRoomForFilterButtons(*ws);
    fitRowHeights(*ws, 1, ws->storedRows());
}

void SheetView::makeRoomForFilterButtons(const sheet::Worksheet& ws) {
    const auto& f = ws.autoFilter();
    if (!f)
        return;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    for (std::size_t c = f->first.col;
         c <= f->last.col && c <= static_cast<std::size_t>(m_model->columnCount()); ++c) {
        const sheet::CellFormat& fmt = ws.format(f->first.row, c);
        const QFontMetrics metrics(m_model->cellFont(fmt.fontSize, fmt.bold));
        // A wrapped heading needs room for its longest word only.
        const QString text = toQt(ws.displayText(f->first.row, c));
        int widest = 0;
        for (const QString& word : fmt.wrap ? text.split(' ', Qt::SkipEmptyParts) : QStringList{text})
            widest = std::max(widest, metrics.horizontalAdvance(word));
        const int need = widest + kFilterButton + 4 * margin;
        const int col = static_cast<int>(c - 1);
        if (columnWidth(col) < need)
            setColumnWidth(col, need);
    }
}

int SheetView::textWidth(const sheet::Worksheet& ws, std::size_t row, std::size_t col) const {
    int width = columnWidth(static_cast<int>(col - 1));
    for (const RangeRef& m : ws.merges())
        if (m.first.row == row && m.first.col == col)
            for (std::size_t c = col + 1; c <= m.last.col; ++c)
                width += columnWidth(static_cast<int>(c - 1));
    // The item view's text margins on both sides, and a filter button's room.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const auto& f = ws.autoFilter();
    if (f && row == f->first.row && col >= f->first.col && col <= f->last.col)
        width -= kFilterButton + margin;
    return std::max(1, width - 2 * margin);
}

void SheetView::fitRowHeights(const sheet::Worksheet& ws, std::size_t first, std::size_t last) {
    const int fallback = verticalHeader()->defaultSectionSize();
    const double plainSize = sheet::CellFormat{}.fontSize;
    for (std::size_t r = first; r <= std::min(last, ws.storedRows()); ++r) {
        int tallest = fallback;
        for (std::size_t c = 1; c <= ws.storedCols(r); ++c) {
            const sheet::CellFormat& f = ws.format(r, c);
            // Most cells are plain: measuring only the others keeps a large sheet quick to show.
            if (f.fontSize <= plainSize && !f.wrap)
                continue;
            const QFont font = m_model->cellFont(f.fontSize, f.bold);
            const QFontMetrics metrics(font);
            const QString text = f.wrap ? toQt(ws.displayText(r, c)) : QString();
            const int lines = text.isEmpty() ? 1 : wrappedLineCount(font, text, textWidth(ws, r, c));
            const int height = metrics.height() + (lines - 1) * metrics.lineSpacing();
            tallest = std::max(tallest, height + 3);
        }
        if (tallest > fallback || rowHeight(static_cast<int>(r - 1)) != fallback)
            setRowHeight(static_cast<int>(r - 1), tallest);
    }
}

void SheetView::setEditHooks(SheetEditHooks hooks) {
    m_hooks = std::move(hooks);
    m_model->onEntry = [this](std::size_t row, std::size_t col, const QString& text) {
        if (m_hooks.enter)
            m_hooks.enter({CellBlock{{row, col}, {QStringList{text}}}}, tr("Typing"));
    };
}

void SheetView::commitEdit() {
    if (!m_editor || state() != EditingState)
        return;
    QWidget* editor = m_editor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SheetView::moveBy(int rows, int cols) {
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    // A merged cell is left from its far edge.
    const int row = at.row() + (rows > 0 ? rowSpan(at.row(), at.column()) : rows);
    const int col = at.column() + (cols > 0 ? columnSpan(at.row(), at.column()) : cols);
    const QModelIndex next = m_model->index(std::clamp(row, 0, m_model->rowCount() - 1),
                                            std::clamp(col, 0, m_model->columnCount() - 1));
    setCurrentIndex(next);
}

std::optional<RangeRef> SheetView::selectedBlock() const {
    const QItemSelection s = selectionModel()->selection();
    QModelIndex first, last;
    if (!s.isEmpty()) {
        first = s.first().topLeft();
        last = s.first().bottomRight();
    } else if (currentIndex().isValid()) {
        first = last = currentIndex();
    } else {
        return std::nullopt;
    }
    return RangeRef{{static_cast<std::size_t>(first.row()) + 1, static_cast<std::size_t>(first.column()) + 1},
                    {static_cast<std::size_t>(last.row()) + 1, static_cast<std::size_t>(last.column()) + 1}};
}

void SheetView::selectBlock(const RangeRef& r) {
    const QModelIndex first =
        m_model->index(static_cast<int>(r.first.row) - 1, static_cast<int>(r.first.col) - 1);
    const QModelIndex last =
        m_model->index(static_cast<int>(r.last.row) - 1, static_cast<int>(r.last.col) - 1);
    if (!first.isValid() || !last.isValid())
        return;
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void SheetView::copy() {
    const sheet::Worksheet* ws = m_model->worksheet();
    const auto block = selectedBlock();
    if (ws && block)
        QApplication::clipboard()->setText(tabSeparated(*ws, *block));
}

void SheetView::cut() {
    copy();
    clearContents();
}

void SheetView::paste() {
    const auto block = selectedBlock();
    const std::vector<QStringList> rows = fromTabSeparated(QApplication::clipboard()->text());
    if (!block || rows.empty() || !m_hooks.enter)
        return;
    m_hooks.enter({CellBlock{block->first, rows}}, tr("Paste"));
}

void SheetView::clearContents() {
    if (!m_hooks.enter)
        return;
    std::vector<CellBlock> blocks;
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        const auto rows = static_cast<std::size_t>(r.height());
        blocks.push_back({{static_cast<std::size_t>(r.top()) + 1, static_cast<std::size_t>(r.left()) + 1},
                          std::vector<QStringList>(rows, QStringList(r.width(), QString()))});
    }
    if (blocks.empty() && currentIndex().isValid())
        blocks.push_back({{static_cast<std::size_t>(currentIndex().row()) + 1,
                           static_cast<std::size_t>(currentIndex().column()) + 1},
                          {QStringList{QString()}}});
    if (!blocks.empty())
        m_hooks.enter(std::move(blocks), tr("Clear Contents"));
}

void SheetView::insertRows() {
    if (const auto b = selectedBlock(); b && m_hooks.insertRows)
        m_hooks.insertRows(b->first.row, b->rows());
}

void SheetView::deleteRows() {
    if (const auto b = selectedBlock(); b && m_hooks.deleteRows)
        m_hooks.deleteRows(b->first.row, b->rows());
}

void SheetView::cellsChanged(const RangeRef& r) {
    m_model->cellsChanged(r);
    if (const sheet::Worksheet* ws = m_model->worksheet())
        fitRowHeights(*ws, r.first.row, r.last.row);
}

void SheetView::reload() {
    const int row = currentIndex().row(), col = currentIndex().column();
    const auto block = selectedBlock();
    const int across = horizontalScrollBar()->value(), down = verticalScrollBar()->value();
    m_model->reload();
    clearSpans();
    applyLayout();
    // The scroll bars take the sheet's new extent now, so the place fits in them.
    updateGeometries();
    if (block)
        selectBlock(*block);
    if (row >= 0 && col >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
    horizontalScrollBar()->setValue(across);
    verticalScrollBar()->setValue(down);
}

void SheetView::keyPressEvent(QKeyEvent* event) {
    if (state() != EditingState) {
        if (event->matches(QKeySequence::Copy))
            return copy();
        if (event->matches(QKeySequence::Cut))
            return cut();
        if (event->matches(QKeySequence::Paste))
            return paste();
        const bool back = event->modifiers() & Qt::ShiftModifier;
        switch (event->key()) {
        case Qt::Key_Delete:
            return clearContents();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return moveBy(back ? -1 : 1, 0);
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void SheetView::showMenuAt(QPoint global) {
    QMenu menu(this);
    const bool editable = static_cast<bool>(m_hooks.enter);
    menu.addAction(tr("Cu&t"), this, &SheetView::cut)->setEnabled(editable);
    menu.addAction(tr("&Copy"), this, &SheetView::copy);
    menu.addAction(tr("&Paste"), this, &SheetView::paste)->setEnabled(editable);
    menu.addAction(tr("Clear Co&ntents"), this, &SheetView::clearContents)->setEnabled(editable);
    menu.addSeparator();
    menu.addAction(tr("&Insert Rows"), this, &SheetView::insertRows)->setEnabled(editable);
    menu.addAction(tr("&Delete Rows"), this, &SheetView::deleteRows)->setEnabled(editable);
    menu.exec(global);
}

void SheetView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    // A click outside the selection selects the cell clicked, as a spreadsheet does.
    if (at.isValid() && !selectionModel()->isSelected(at))
        setCurrentIndex(at);
    showMenuAt(event->globalPos());
}

QString SheetView::cutText(const QModelIndex& index) const {
    const sheet::Worksheet* ws = m_model->worksheet();
    if (!ws || !index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row()) + 1,
               col = static_cast<std::size_t>(index.column()) + 1;
    const QString text = toQt(ws->displayText(row, col));
    if (text.isEmpty())
        return {};
    const sheet::CellFormat& f = ws->format(row, col);
    const QFont font = m_model->cellFont(f.fontSize, f.bold);
    const QFontMetrics metrics(font);
    const int width = textWidth(*ws, row, col);
    if (!f.wrap)
        return metrics.horizontalAdvance(text) > width ? text : QString();
    const QStringList lines = wrappedLines(font, text, std::max(1, width));
    int height = rowHeight(index.row());
    for (int r = 1; r < rowSpan(index.row(), index.column()); ++r)
        height += rowHeight(index.row() + r);
    const int needed = metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing();
    return needed > height ? lines.join('\n') : QString();
}

bool SheetView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = cutText(indexAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}

} // namespace tw::qt
