#pragma once
// One worksheet of the spreadsheet host as a table model: values as a spreadsheet shows them,
// bold, font size, font and fill colours, borders, and the filter row. Only the visible cells are
// asked for, so a sheet of 100,000 rows shows at once.

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>

#include <cstddef>
#include <functional>

namespace tw {
struct RangeRef;
}

namespace tw::sheet {
class SheetApp;
class Worksheet;
} // namespace tw::sheet

namespace tw::qt {

class SheetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // True on the cells that carry the auto filter's buttons.
    static constexpr int kFilterRole = Qt::UserRole + 1;
    // The cell's edges: bits 0-1 top, 2-3 bottom, 4-5 left, 6-7 right, each 0 none, 1 thin, 2 medium.
    static constexpr int kBordersRole = Qt::UserRole + 2;
    // True on cells whose text wraps inside the column.
    static constexpr int kWrapRole = Qt::UserRole + 3;

    // The sheet is found by position on each call, so a sheet a command deleted is never touched.
    SheetModel(sheet::SheetApp& app, std::size_t book, std::size_t sheet, QFont base,
               QObject* parent = nullptr);

    // The sheet, or null when the workbook or the sheet is gone.
    const sheet::Worksheet* worksheet() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited cell's text goes to onEntry, which enters it (the window, as one step of undo);
    // without onEntry the sheet cannot be edited here.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    std::function<void(std::size_t row, std::size_t col, const QString& text)> onEntry;

    // Shows the cells of r as they are now, growing the rows and columns shown to hold them.
    void cellsChanged(const RangeRef& r);
    // Shows the whole sheet again, as rows inserted or deleted left it.
    void reload();

    // The font of a cell with this size and weight.
    QFont cellFont(double points, bool bold) const;

private:
    void measure(); // the rows and columns shown

    sheet::SheetApp& m_app;
    std::size_t m_book;
    std::size_t m_sheet;
    QFont m_base;
    QIcon m_filterIcon;
    int m_rows = 0;
    int m_cols = 0;
};

// Excel's column width in characters of the default font's digit, as pixels.
int columnPixels(double characters, int digitWidth);

} // namespace tw::qt
