#pragma once
// A design on paper, from its window: the parts table (its columns, in the order the table shows
// them) as a sheet prints.

#include "hosts/sheet/worksheet.h"

#include <string>

class QAbstractItemModel;

namespace tw::qt {

// The table as a sheet named name: headings bold on grey, thin lines on every cell, texts kept as
// they are, columns as wide as their texts, and the page setup of the sheets the commands write.
sheet::Worksheet tableSheet(const QAbstractItemModel& table, const std::string& name,
                            const std::string& designName);

} // namespace tw::qt
