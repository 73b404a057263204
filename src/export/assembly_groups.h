#pragma once
// The lines of the assembly view: the groups of a BOM report, each with the class it sits in.

#include <string>
#include <vector>

namespace tw {
struct Context;
namespace sheet {
class Workbook;
class Worksheet;
} // namespace sheet
} // namespace tw

namespace tw::assembly_view {

struct Group {
    std::string className; // the class row above the group: "Chip", "Resister", ...
    std::string number;    // as the sheet shows them
    std::string value;
    std::string decal;
    std::string quantity;
    std::vector<std::string> designators;
};

// The group rows of a sheet in the layout of the "BOM Report", below the class rows they follow,
// up to "Total:"; continuation rows are read into their group.
std::vector<Group> reportGroups(const sheet::Worksheet& report);

// The groups of the workbook's "BOM Report" sheet; Error naming the workbook when it has none.
std::vector<Group> workbookGroups(sheet::Workbook& book);

// Create BOM's groups of the running PADS Layout design: its Layout reader and BOM building run
// on a workbook of their own, so the user's workbooks and the shared state stay as they were. The
// prefix question goes to ctx's dialogs, as Create BOM asks it; the placement report is not made.
std::vector<Group> createBomGroups(Context& ctx);

} // namespace tw::assembly_view
