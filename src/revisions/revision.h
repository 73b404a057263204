#pragma once
// One side of a diff as plain rows: its parts as Create BOM read and normalised them, and the lines
// of its "BOM Report".

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw::revisions {

// Where a board part sits, in mils whatever the board's units.
struct Placement {
    double x = 0, y = 0;
    double orientation = 0; // degrees
    int layer = 1;
    std::string side; // the layer's name: "Top", "Bottom"
};

struct RevisionPart {
    std::string designator;
    std::string value; // in the house notation, or as written
    std::string decal;
    // Name and value in the side's order, the name first met winning; empty for a netlist.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::optional<Placement> placement; // boards only
};

struct RevisionLine {
    std::string className;
    std::string value;
    std::string decal;
    double quantity = 0;
    std::vector<std::string> designators;
};

struct Revision {
    std::filesystem::path file;
    std::vector<RevisionPart> parts; // in the side's order
    std::vector<RevisionLine> lines; // in the report's order
    // Notes on what the reading left out or counted otherwise, each naming the file.
    std::vector<std::string> notes;
};

} // namespace tw::revisions
