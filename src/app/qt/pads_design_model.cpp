/*
 * Presents the active design's components as a read-only table, one row per component in the
 * design's order. The set of columns is fixed at construction by the kind of design, while cell
 * texts are read from the active document each time a view asks. Only the document pointer and the
 * row count are remembered, so refresh() has to be called after the design changes: it compares
 * both with the present state and tells the views either to start over or just to repaint.
 */
#include "app/qt/pads_design_model.h"

#include "app/qt/qt_text.h"
#include "hosts/pads/pads_hosts.h"

#include <algorithm>

namespace tw::qt {
namespace {

using Column = DesignModel::Column;

QString caption(Column c, pads::Units units) {
    switch (c) {
    case Column::Designator:
        return "Designator";
    case Column::PartType:
        return "Part Type";
    case Column::Decal:
        return "Decal";
    case Column::Value:
        return "Value";
    case Column::Layer:
        return "Layer";
    case Column::Sheet:
        return "Sheet";
    case Column::Position:
        // The unit stands in the header alone, so the cells hold bare numbers; any unit other than
        // Metric is labelled mil.
        return units == pads::Units::Metric ? "Position (mm)" : "Position (mil)";
    case Column::Smd:
        return "SMD";
    case Column::Glued:
        return "Glued";
    }
    return {};
}

// Design units to a few significant digits: BASIC files convert to mils with long fractions.
QString length(double v) {
    // Nine significant digits, without trailing zeros: 1234.5678912 gives "1234.56789" and 2500.0
    // gives "2500".
    return QString::number(v, 'g', 9);
}

QString yesNo(bool on) {
    return on ? "Yes" : "No";
}

} // namespace

DesignModel::DesignModel(pads::PadsApp& app, QObject* parent) : QAbstractTableModel(parent), m_app(app) {
    if (app.kind() == pads::DesignKind::Board)
        m_columns = {Column::Designator, Column::PartType, Column::Decal, Column::Value,
                     Column::Layer,      Column::Position, Column::Smd,   Column::Glued};
    else
        m_columns = {Column::Designator, Column::PartType, Column::Decal,
                     Column::Value,      Column::Sheet,    Column::Position};
}

// Gives -1 for a column this kind of design lacks, such as Sheet on a board or Glued on a
// schematic, so check before building an index from it.
int DesignModel::columnOf(Column c) const {
    const auto it = std::find(m_columns.begin(), m_columns.end(), c);
    return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

void DesignModel::refresh() {
    const pads::Document* doc = m_app.activeDocument();
    const int rows = doc ? static_cast<int>(doc->componentCount()) : 0;
    // Another document or a different number of rows needs a full reset, which makes views drop
    // their selection. With both unchanged, dataChanged repaints the cells and leaves the
    // selection alone.
    if (doc != m_shown || rows != m_rows) {
        beginResetModel();
        m_shown = doc;
        m_rows = rows;
        endResetModel();
        return;
    }
    // With no rows the last index would be row -1, which is invalid.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    // The position caption depends on the design's units, which can change while the rows stay the
    // same.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DesignModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DesignModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DesignModel::data(const QModelIndex& index, int role) const {
    const pads::Document* doc = m_app.activeDocument();
    // Checked against the live document and not m_rows, which dates from the last refresh: a view
    // may still ask for row 9 when only five parts are left.
    if (!doc || !index.isValid() || static_cast<std::size_t>(index.row()) >= doc->componentCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const pads::Component& c = doc->component(static_cast<std::size_t>(index.row()));
    switch (column(index.column())) {
    case Column::Designator:
        return toQt(c.name());
    case Column::PartType:
        return toQt(c.partType());
    case Column::Decal:
        return toQt(c.decal());
    case Column::Value:
        return toQt(c.attribute("Value").value_or(""));
    case Column::Layer:
        return toQt(doc->layerName(c.layer()));
    case Column::Sheet:
        return c.sheet();
    case Column::Position:
        return length(c.positionX()) + ", " + length(c.positionY());
    case Column::Smd:
        return yesNo(c.isSmd());
    case Column::Glued:
        return yesNo(c.glued());
    }
    return {};
}

QVariant DesignModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1, so section 0 reads "1".
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    const pads::Document* doc = m_app.activeDocument();
    return caption(column(section), doc ? doc->units() : pads::Units::Mils);
}

} // namespace tw::qt
