#include "app/qt/design_window.h"

#include "app/qt/pads_design_model.h"
#include "app/qt/pads_plan.h"
#include "hosts/pads/pads_hosts.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTableView>

// The parts table, its rows in the order the user sorted them, and its selection shared with the
// design and the plan.
namespace tw::qt {

void DesignWindow::buildTable() {
    m_table->setObjectName("components");
    m_sorted->setSourceModel(m_model);
    m_table->setModel(m_sorted);
    // No column is sorted until the user clicks one; a third click goes back to the design's order.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    m_table->setSortingEnabled(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DesignWindow::tableSelectionChanged);
}

int DesignWindow::designRow(int tableRow) const {
    return m_sorted->mapToSource(m_sorted->index(tableRow, 0)).row();
}

QModelIndex DesignWindow::tableIndex(int designRow, int column) const {
    return m_sorted->mapFromSource(m_model->index(designRow, column));
}

void DesignWindow::widenColumnsToFit() {
    // A text a command wrote (a value, a new designator) is shown whole; widths the user made
    // wider stay.
    const QAbstractItemView& view = *m_table;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (view.sizeHintForColumn(c) > m_table->columnWidth(c))
            m_table->resizeColumnToContents(c);
}

void DesignWindow::showSelectionInTable() {
    pads::Document* doc = m_app.activeDocument();
    QItemSelection selection;
    const int last = m_model->columnCount() - 1;
    const int rows = m_model->rowCount();
    for (int r = 0; doc && r < rows;) {
        if (!doc->component(static_cast<std::size_t>(r)).selected()) {
            ++r;
            continue;
        }
        const int first = r;
        while (r < rows && doc->component(static_cast<std::size_t>(r)).selected())
            ++r;
        selection.select(m_model->index(first, 0), m_model->index(r - 1, last));
    }
    const QItemSelection shown = m_sorted->mapSelectionFromSource(selection);
    m_table->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    if (!shown.isEmpty())
        m_table->scrollTo(shown.first().topLeft(), QAbstractItemView::EnsureVisible);
}

void DesignWindow::showPart(const std::string& name) {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    for (std::size_t i = 0; i < doc->componentCount(); ++i)
        if (doc->component(i).name() == name) {
            m_table->scrollTo(tableIndex(static_cast<int>(i), 0), QAbstractItemView::EnsureVisible);
            if (isBoard())
                m_plan->frameFound(i);
            return;
        }
}

void DesignWindow::tableSelectionChanged() {
    if (m_syncing)
        return;
    pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    const QItemSelectionModel* s = m_table->selectionModel();
    for (int r = 0; r < m_model->rowCount(); ++r)
        doc->component(static_cast<std::size_t>(r)).setSelected(s->isRowSelected(tableIndex(r, 0).row()));
    m_plan->update();
    updateStatus();
}

void DesignWindow::planClicked(int part, Qt::KeyboardModifiers modifiers) {
    QItemSelectionModel* s = m_table->selectionModel();
    const bool adding = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    if (part < 0) {
        if (!adding)
            s->clearSelection();
        return;
    }
    const QModelIndex at = tableIndex(part, 0);
    s->select(at, (adding ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect) |
                      QItemSelectionModel::Rows);
    m_table->scrollTo(at);
}

} // namespace tw::qt
