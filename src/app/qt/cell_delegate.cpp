#include "app/qt/cell_delegate.h"

#include "app/qt/sheet_model.h"
#include "app/qt/sheet_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>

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

} // namespace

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

QAbstractItemDelegate* newCellDelegate(SheetView* view) {
    return new CellDelegate(view);
}

} // namespace tw::qt
