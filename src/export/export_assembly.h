#pragma once
// Export for assembly: from the active BOM workbook and, for a board, the running PADS Layout
// design, the BOM and placement files an assembly house loads, in its profile's form, checked
// against each other before either is written.

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

struct Context;

struct AssemblyExport {
    std::filesystem::path folder;       // where the files go
    std::string name;                   // "<name>-bom.csv"; empty: the design's or workbook's name
    std::string columns;                // the BOM's columns, comma-separated; empty: the profile's
    std::vector<std::string> dnpValues; // values of parts not fitted besides NC, DNP, DNI, NF, NP
    // The parts catalogue whose parts fill the attribute columns the design leaves empty ("LCSC");
    // empty: the user's own catalogue, where there is one.
    std::string catalogue = {};
    std::string placementColumns{};           // the placement file's; empty: the profile's
    std::vector<std::string> fitAttributes{}; // besides DNP, Fitted, Populate
    std::vector<std::string> virtualPatterns{};
    bool includeVirtual = false;
    bool originPositions = false;        // the decal's origin, not the pads' centre
    std::string profile{};               // a built-in profile's name; empty: generic
    std::filesystem::path profileFile{}; // or a profile file
    std::filesystem::path rotations{};   // rotation rules; empty: none
    bool verbose = false;                // list each correction applied
};

struct AssemblyFiles {
    std::filesystem::path bom;
    std::filesystem::path placement; // empty without a board
    std::size_t bomLines = 0, dnpLines = 0, placementLines = 0;
    std::size_t parts = 0, fitted = 0;
};

// Writes the profile's BOM file and, with a board open, its placement file together, and says
// what it wrote and why parts are not fitted. The BOM comes from the active workbook's active
// sheet when that is a "BOM Report" or "Special BOM", else from its sheet of either name; the
// design's own texts from the open board, else the open schematic, else the workbook's "List
// Report". Error (nothing written) without a BOM workbook, when the BOM has no parts, or when the
// files do not agree.
AssemblyFiles exportForAssembly(Context& ctx, const AssemblyExport& request);

// The name the files take: the board's, else the workbook's without the suffix this program's
// BOM workbooks end in ("board-bom.xlsx" gives "board").
std::string assemblyName(const std::filesystem::path& board, const std::filesystem::path& workbook);

} // namespace tw
