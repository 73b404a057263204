#pragma once
// A worksheet as a spreadsheet draws it: column widths, merged cells, taller rows for larger
// fonts, cell borders and the filter buttons.

#include <QTableView>

#include <cstddef>

namespace tw::sheet {
class SheetApp;
class Worksheet;
} // namespace tw::sheet

namespace tw::qt {

class SheetModel;

class SheetView final : public QTableView {
    Q_OBJECT
public:
    SheetView(sheet::SheetApp& app, std::size_t book, std::size_t sheet, QWidget* parent = nullptr);
    SheetModel& sheetModel() const { return *m_model; }

private:
    void applyLayout();
    // Rows grow for larger fonts and for wrapped texts, as a spreadsheet fits them.
    void fitRowHeights(const sheet::Worksheet& ws);
    int textWidth(const sheet::Worksheet& ws, std::size_t row, std::size_t col) const;

    SheetModel* m_model;
};

} // namespace tw::qt
