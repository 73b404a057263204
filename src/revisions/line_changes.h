#pragma once
// The BOM lines of two revisions compared by value and decal: each line's old and new quantity,
// the difference, and the designators that came onto it and went off it.

#include "revisions/revision.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::revisions {

enum class LineKind { Same, New, Gone, Changed };

// "new", "gone", "changed"; "" for a line as it was.
std::string_view kindText(LineKind kind);

struct LineChange {
    LineKind kind = LineKind::Same;
    std::string className; // of the new side's line, else the old side's
    std::string value, decal;
    double oldQuantity = 0, newQuantity = 0;
    std::vector<std::string> designatorsIn, designatorsOut;
    double difference() const noexcept { return newQuantity - oldQuantity; }
};

struct LineDiff {
    // Every line of either side once: the new side's in its order, then the lines gone, in theirs.
    std::vector<LineChange> lines;
    std::size_t added = 0, gone = 0, changed = 0;
};

// A value and decal on several lines of one side (in two classes) count as one line there.
LineDiff compareLines(const Revision& oldSide, const Revision& newSide);

// "R1,R2", as a BOM sheet lists them.
std::string joinedDesignators(const std::vector<std::string>& designators);

} // namespace tw::revisions
