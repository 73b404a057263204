#pragma once
// The components of the open design as table rows, read from the design as it is now.

#include <QAbstractTableModel>

#include <cstddef>
#include <vector>

namespace tw::pads {
class Document;
class PadsApp;
} // namespace tw::pads

namespace tw::qt {

class DesignModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Column { Designator, PartType, Decal, Value, Layer, Sheet, Position, Smd, Glued };

    explicit DesignModel(pads::PadsApp& app, QObject* parent = nullptr);

    // Takes in the design as it is now: another design or part count resets the rows, else every
    // cell is read again.
    void refresh();
    Column column(int section) const { return m_columns[static_cast<std::size_t>(section)]; }
    int columnOf(Column c) const; // -1 when this kind of design has no such column

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    pads::PadsApp& m_app;
    std::vector<Column> m_columns;
    const pads::Document* m_shown = nullptr;
    int m_rows = 0;
};

} // namespace tw::qt
