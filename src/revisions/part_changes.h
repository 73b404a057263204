#pragma once
// The parts of two revisions compared by designator: what was added, removed, replaced, changed or
// moved, and the designators a side repeats.

#include "revisions/revision.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::revisions {

// In the order a part's rows are listed.
enum class PartChangeKind { Repeated, Added, Removed, Replaced, Value, Decal, Attribute, Moved };

// "added", "changed value", ...: the Changes sheet's and the tab-separated lines' word for it.
std::string_view kindText(PartChangeKind kind);

struct PartChange {
    PartChangeKind kind;
    std::string designator;
    std::string oldValue, oldDecal; // empty for an added part
    std::string newValue, newDecal; // empty for a removed part
    std::string details;            // "Manufacturer #1: A → B", "moved 25 mil: ..."
};

// Parts, not rows: a part whose value changed and which moved is one changed part.
struct PartCounts {
    std::size_t added = 0, removed = 0, changed = 0, replaced = 0;
};

struct PartDiff {
    std::vector<PartChange> changes; // by designator in natural order ("R2" before "R10")
    PartCounts counts;
};

inline constexpr double kDefaultMoveToleranceMils = 1;

// A designator's occurrences on the two sides are paired in order; one it repeats is reported as
// repeated besides. Attributes are compared by the names both sides know (a name one side never
// has is a difference of sources, not of parts); placements where both sides have them, a move
// counting when the part's origin went farther than the tolerance, it turned or changed sides.
PartDiff compareParts(const Revision& oldSide, const Revision& newSide,
                      double moveToleranceMils = kDefaultMoveToleranceMils);

} // namespace tw::revisions
