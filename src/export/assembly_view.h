#pragma once
// The assembly view command: the board open in PADS Layout and its BOM lines saved as one HTML
// page for the bench, to open from a file in any current browser.

#include <filesystem>
#include <string>

namespace tw {

struct Context;
namespace sheet {
class Workbook;
}

struct AssemblyViewJob {
    std::filesystem::path output;
    // The workbook whose "BOM Report" gives the lines, edited values and all; null: Create BOM's
    // lines of the board.
    sheet::Workbook* workbook = nullptr;
    // An assembly house's profile: the page can show the placement as that house reads its file,
    // corrections applied. Both empty: no such preview.
    std::string profile{};
    std::filesystem::path profileFile{};
    std::filesystem::path rotations{};
    bool originPositions = false;
};

// Writes the view of the running PADS Layout design, asking for the design as Create BOM does
// when none runs. A board without parts is an Error and writes nothing; the file is written
// whole or not at all.
void AssemblyView(Context& ctx, const AssemblyViewJob& job);

} // namespace tw
