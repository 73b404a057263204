#pragma once
// The design's own texts of a BOM's parts, where the export finds them without a board: the
// schematic open in PADS Logic, else the workbook's "List Report" as the reader wrote it.

#include "layouts/design_parts.h"

#include <string>
#include <vector>

namespace tw {
struct Context;
namespace sheet {
class Workbook;
class Worksheet;
} // namespace sheet
} // namespace tw

namespace tw::assembly {

struct DesignTexts {
    std::vector<DesignPart> parts; // empty: none found
    std::string from;              // the design's or the workbook's name
    // Parts of a PADS reader's list whose "NC" is what Create BOM wrote for no value.
    std::size_t ncTakenAsFilledIn = 0;
};

DesignTexts designTexts(Context& ctx, sheet::Workbook& book);

// The parts a "List Report" gives: a netlist reader's comment and footprint (an empty comment is
// no value), or a PADS reader's value, decal and "Manufacturer #1", where "NC" is no value.
DesignTexts listReportTexts(const sheet::Worksheet& list, const std::string& from);

} // namespace tw::assembly
