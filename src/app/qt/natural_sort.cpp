#include "app/qt/natural_sort.h"

#include "common/natural_order.h"

namespace tw::qt {

bool NaturalSort::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int order =
        naturalCompare(left.data().toString().toStdString(), right.data().toString().toStdString());
    // Equal texts keep the source's order.
    return order != 0 ? order < 0 : left.row() < right.row();
}

} // namespace tw::qt
