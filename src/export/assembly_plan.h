#pragma once
// What the assembly house gets, before any file is written: the BOM's lines, one per comment and
// footprint, fitted or not by the design's own marks, and each board part where the placement
// file puts it, with the correction that turned or moved it.

#include "export/assembly_fit.h"
#include "export/assembly_rotations.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tw {
struct BomSheetRow;
struct DesignPart;
namespace pads {
class Document;
}
} // namespace tw

namespace tw::assembly {

enum class Position { PadsCentre, Origin };
enum class Mount { Smd, Through, Virtual };

struct PartOptions {
    FitRules fit;
    std::vector<std::string> virtualPatterns; // designators no machine places: "FID*", "MH*"
    bool includeVirtual = false;
    Position position = Position::PadsCentre;
    std::vector<RotationRule> rotations;
};

// A board part as the placement file gives it. Lengths in design units.
struct Placement {
    const DesignPart* part = nullptr;
    bool bottom = false;
    double x = 0, y = 0;         // the pads' centre (or the origin), the correction's offset added
    double rotation = 0;         // as PADS turns the part, the correction's rotation added; 0 to 360
    double sizeX = 0, sizeY = 0; // the pads' box before the part is turned
    Mount mount = Mount::Smd;
    Fitting fitting{};
    std::string virtualWhy{};               // not placed by a machine: "no pads", "designator FID*"
    std::optional<Correction> correction{}; // one that changed something
};

// Each part of the board, in its order.
std::vector<Placement> placementsOf(const pads::Document& board, const std::vector<DesignPart>& parts,
                                    const PartOptions& options);

// The parts of one comment and footprint, fitted or not.
struct Line {
    std::string comment; // the value, else the part type, else the footprint
    std::string footprint;
    std::vector<std::string> designators; // sorted naturally
    bool fitted = true;
    std::vector<const DesignPart*> parts{}; // of the designators, those the design knows
};

// Not fitted, or in neither file, for one reason.
struct Reason {
    std::string why;
    std::vector<std::string> designators;
};

struct Plan {
    std::vector<Line> lines;           // the fitted in the sheet's order, then the not fitted
    std::vector<Placement> placements; // empty without a board
    std::size_t parts = 0, fitted = 0;
    std::vector<Reason> notFitted;
    std::vector<Reason> virtualParts; // in neither file (or, with includeVirtual, in both)
    std::vector<std::string> warnings;
};

// The plan of a BOM sheet's rows: design holds the design's own texts of its parts (the board's,
// the schematic's, or the workbook's component list as the reader wrote it), board the board
// the placements come from (null: none), boardParts its parts.
Plan makePlan(const std::vector<BomSheetRow>& rows, const std::vector<DesignPart>* design,
              const pads::Document* board, const std::vector<DesignPart>* boardParts,
              const PartOptions& options);

// The comment of a line that is not fitted, as the files keep it: "DNP" and its comment, or
// "DNP" alone where the comment is itself the mark.
std::string notFittedComment(const std::string& comment, const FitRules& rules);

// Millimetres in a design unit: mils, or millimetres for a metric board.
double mmPerUnit(const pads::Document& board);

} // namespace tw::assembly
