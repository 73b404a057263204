#include "app/qt/sheet_model.h"

#include "app/qt/qt_text.h"
#include "app/qt/sheet_edits.h"
#include "common/a1.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/worksheet.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace tw::qt {
namespace {

// Blank rows and columns shown past the used part, as a spreadsheet does.
constexpr std::size_t kSpareRows = 30;
constexpr std::size_t kSpareCols = 5;
constexpr std::size_t kMinRows = 60;
constexpr std::size_t kMinCols = 16;

QColor packedColor(std::uint32_t c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

QIcon filterButtonIcon() {
    QPixmap pm(12, 12);
    pm.fill(QColor(240, 240, 240));
    QPainter p(&pm);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, 11, 11);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    const QPointF arrow[] = {{3, 4.5}, {9, 4.5}, {6, 8}};
    p.drawPolygon(arrow, 3);
    return QIcon(pm);
}

int lineBits(sheet::Line l) {
    return l == sheet::Line::None ? 0 : l == sheet::Line::Thin ? 1 : 2;
}

} // namespace

int columnPixels(double characters, int digitWidth) {
    if (characters <= 0)
        return 0;
    return static_cast<int>(characters * digitWidth + 0.5) + 5;
}

SheetModel::SheetModel(sheet::SheetApp& app, std::size_t book, std::size_t sheet, QFont base, QObject* parent)
    : QAbstractTableModel(parent), m_app(app), m_book(book), m_sheet(sheet), m_base(std::move(base)),
      m_filterIcon(filterButtonIcon()) {
    measure();
}

void SheetModel::reload() {
    beginResetModel();
    // A place the user scrolled to stays on the sheet.
    const int rows = m_rows, cols = m_cols;
    measure();
    m_rows = std::max(m_rows, rows);
    m_cols = std::max(m_cols, cols);
    endResetModel();
}

void SheetModel::measure() {
    std::size_t rows = 0, cols = 0;
    if (const sheet::Worksheet* ws = worksheet()) {
        if (const auto used = ws->usedRange()) {
            rows = used->last.row;
            cols = used->last.col;
        }
        for (const RangeRef& m : ws->merges()) {
            rows = std::max(rows, m.last.row);
            cols = std::max(cols, m.last.col);
        }
        if (const auto& f = ws->autoFilter()) {
            rows = std::max(rows, f->last.row);
            cols = std::max(cols, f->last.col);
        }
        if (!ws->columnWidths().empty())
            cols = std::max(cols, std::min(ws->columnWidths().rbegin()->first, kMaxCols));
    }
    m_rows = static_cast<int>(std::min(std::max(rows + kSpareRows, kMinRows), kMaxRows));
    m_cols = static_cast<int>(std::min(std::max(cols + kSpareCols, kMinCols), kMaxCols));
}

const sheet::Worksheet* SheetModel::worksheet() const {
    if (m_book < 1 || m_book > m_app.workbookCount())
        return nullptr;
    sheet::Workbook& book = m_app.workbook(m_book);
    if (m_sheet < 1 || m_sheet > book.sheetCount())
        return nullptr;
    return &book.sheet(m_sheet);
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QFont SheetModel::cellFont(double points, bool bold) const {
    QFont f = m_base;
    f.setPointSizeF(points > 0 ? points : sheet::CellFormat{}.fontSize);
    f.setBold(bold);
    return f;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    const sheet::Worksheet* ws = worksheet();
    if (!ws || !index.isValid())
        return {};
    const std::size_t row = static_cast<std::size_t>(index.row()) + 1;
    const std::size_t col = static_cast<std::size_t>(index.column()) + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QString text = toQt(ws->displayText(row, col));
        return role == Qt::ToolTipRole && text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::EditRole:
        return toQt(entryText(*ws, row, col));
    case Qt::TextAlignmentRole: {
        const Value& v = ws->value(row, col);
        const Qt::Alignment h = v.isNumber() ? Qt::AlignRight : v.isBool() ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::FontRole: {
        const sheet::CellFormat& f = ws->format(row, col);
        return cellFont(f.fontSize, f.bold);
    }
    case Qt::ForegroundRole:
        return packedColor(ws->format(row, col).fontColor);
    case Qt::BackgroundRole: {
        const auto& fill = ws->format(row, col).fill;
        return fill ? QVariant(packedColor(*fill)) : QVariant();
    }
    case Qt::DecorationRole:
    case kFilterRole: {
        const auto& f = ws->autoFilter();
        const bool on = f && row == f->first.row && col >= f->first.col && col <= f->last.col;
        if (role == kFilterRole)
            return on;
        return on ? QVariant(m_filterIcon) : QVariant();
    }
    case kWrapRole:
        return ws->format(row, col).wrap;
    case kBordersRole: {
        const sheet::CellFormat& f = ws->format(row, col);
        return lineBits(f.top) | lineBits(f.bottom) << 2 | lineBits(f.left) << 4 | lineBits(f.right) << 6;
    }
    default:
        return {};
    }
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (onEntry && worksheet())
        f |= Qt::ItemIsEditable;
    return f;
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !onEntry || !worksheet())
        return false;
    onEntry(static_cast<std::size_t>(index.row()) + 1, static_cast<std::size_t>(index.column()) + 1,
            value.toString());
    return true;
}

void SheetModel::cellsChanged(const RangeRef& r) {
    const int rows = static_cast<int>(std::min(r.last.row + kSpareRows, kMaxRows));
    const int cols = static_cast<int>(std::min(r.last.col + kSpareCols, kMaxCols));
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        m_cols = cols;
        endInsertColumns();
    }
    emit dataChanged(index(static_cast<int>(r.first.row) - 1, static_cast<int>(r.first.col) - 1),
                     index(static_cast<int>(r.last.row) - 1, static_cast<int>(r.last.col) - 1));
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return toQt(columnLetters(static_cast<std::size_t>(section) + 1));
    return section + 1;
}

} // namespace tw::qt
