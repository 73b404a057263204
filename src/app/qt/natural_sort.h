#pragma once
// A sorting view over a table for designators and values, in the order an engineer counts them:
// R2 before R10.

#include <QSortFilterProxyModel>

namespace tw::qt {

class NaturalSort final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace tw::qt
