#pragma once
// Export for assembly: from the active BOM workbook and, for a board, the running PADS Layout
// design, the BOM and placement files an assembly house loads.

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

struct Context;

struct AssemblyExport {
    std::filesystem::path folder;       // where the files go
    std::string name;                   // "<name>-bom.csv"; empty: the design's or workbook's name
    std::string columns;                // the BOM's columns, comma-separated; empty: the default
    std::vector<std::string> dnpValues; // values not placed besides "NC"
    // The parts catalogue whose parts fill the columns the design leaves empty ("LCSC"); empty:
    // the user's own catalogue, where there is one.
    std::string catalogue = {};
};

struct AssemblyFiles {
    std::filesystem::path bom;
    std::filesystem::path placement; // empty without a board
    std::size_t bomLines = 0, dnpLines = 0, placementLines = 0;
};

// Writes "<name>-bom.csv" and, with a board open, "<name>-placement.csv" together, and says what
// it wrote. The BOM comes from the active workbook's active sheet when that is a "BOM Report" or
// "Special BOM", else from its sheet of either name. Error (nothing written) without a BOM
// workbook, or when the BOM has no parts.
AssemblyFiles exportForAssembly(Context& ctx, const AssemblyExport& request);

// The name the files take: the board's, else the workbook's without the suffix this program's
// BOM workbooks end in ("board-bom.xlsx" gives "board").
std::string assemblyName(const std::filesystem::path& board, const std::filesystem::path& workbook);

} // namespace tw
