#pragma once
// One section of the BOM report, as a run of classes calls it.

#include "bom/grouping.h"

#include <string>
#include <vector>

namespace tw {
struct Context;
namespace sheet {
class Worksheet;
}
} // namespace tw

namespace tw::bom {

// What the classes of one BOM report share: the parts still to classify and the next free row.
struct ClassRun {
    PendingParts pending;
    std::size_t nextRow;
};

// Sheet 1 of the reader's workbook; Error when the reader made none.
sheet::Worksheet& reportSheet(Context& ctx);

// LeiChuli within a run: WorkTable, GroupTable, ClassDict and TotalQty as LeiChuli leaves them.
void summariseClass(Context& ctx, ClassRun& run, const std::string& FenLei,
                    const std::vector<std::string>& Like1);

} // namespace tw::bom
