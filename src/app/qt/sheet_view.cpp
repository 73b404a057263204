#include "app/qt/sheet_view.h"

#include "app/qt/fonts.h"
#include "app/qt/qt_text.h"
#include "app/qt/sheet_model.h"
#include "hosts/sheet/worksheet.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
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

int wrappedLineCount(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrappedText(Qt::AlignLeft));
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

// Filter buttons sit at the right of the cell; borders are drawn over the grid.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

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
        painter->save();
        painter->setFont(o.font);
        painter->setPen(
            o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(o.rect.adjusted(margin, 0, -margin, 0)), text,
                          wrappedText(o.displayAlignment));
        painter->restore();
    }
};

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
    fitRowHeights(*ws);
}

int SheetView::textWidth(const sheet::Worksheet& ws, std::size_t row, std::size_t col) const {
    int width = columnWidth(static_cast<int>(col - 1));
    for (const RangeRef& m : ws.merges())
        if (m.first.row == row && m.first.col == col)
            for (std::size_t c = col + 1; c <= m.last.col; ++c)
                width += columnWidth(static_cast<int>(c - 1));
    // The item view's text margins on both sides.
    return std::max(1, width - 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1));
}

void SheetView::fitRowHeights(const sheet::Worksheet& ws) {
    const int fallback = verticalHeader()->defaultSectionSize();
    const double plainSize = sheet::CellFormat{}.fontSize;
    for (std::size_t r = 1; r <= ws.storedRows(); ++r) {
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
        if (tallest > fallback)
            setRowHeight(static_cast<int>(r - 1), tallest);
    }
}

} // namespace tw::qt
