#pragma once
// Rotation corrections: where an assembly house's part sits otherwise than the design's decal
// (a reel that holds it turned, a body off its pads' middle), a rotation and an offset in the
// part's own frame. From a table of rules the user keeps (CSV: pattern, rotation, dx, dy; the
// pattern against the decal or the part type) and from the part's own "Rotation Offset" attribute.
// None is built in.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw {
struct DesignPart;
}

namespace tw::assembly {

struct Correction {
    double rotation = 0;   // degrees, counter-clockwise in the part's own frame
    double dx = 0, dy = 0; // millimetres in the part's own frame, before it is turned
    std::string from;      // "rotations.csv, line 3 (SOT23*)", "attribute Rotation Offset"

    bool none() const { return rotation == 0 && dx == 0 && dy == 0; }
};

struct RotationRule {
    std::string pattern; // '*', '?' and "[...]" as the class table's, any case
    Correction correction;
};

// The rules in file order: the first that matches a part applies.
std::vector<RotationRule> readRotationRules(const std::filesystem::path& file);

inline constexpr const char* kRotationOffsetAttribute = "Rotation Offset";

// The part's correction: its "Rotation Offset" attribute ("90", or "90, 0.1, -0.2" with the
// offsets in millimetres) over any rule, else the first rule whose pattern its decal or part
// type matches; nothing when neither applies. Error naming the part for an attribute that is no
// correction.
std::optional<Correction> correctionOf(const DesignPart& part, const std::vector<RotationRule>& rules);

} // namespace tw::assembly
