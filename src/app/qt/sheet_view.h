#pragma once
// A worksheet as a spreadsheet draws it: column widths, merged cells, taller rows for larger
// fonts, cell borders and the filter buttons.

#include <QTableView>

#include <cstddef>

namespace tw::sheet {
class SheetApp;
}

namespace tw::qt {

class SheetModel;

class SheetView final : public QTableView {
    Q_OBJECT
public:
    SheetView(sheet::SheetApp& app, std::size_t book, std::size_t sheet, QWidget* parent = nullptr);
    SheetModel& sheetModel() const { return *m_model; }

private:
    void applyLayout();

    SheetModel* m_model;
};

} // namespace tw::qt
