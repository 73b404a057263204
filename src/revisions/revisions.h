#pragma once
// Revisions: what changed between two BOMs or designs of any kinds Tallowin reads, part by part and
// BOM line by BOM line, with the order delta of a build; neither side is written.

#include "revisions/line_changes.h"
#include "revisions/part_changes.h"
#include "revisions/revision_read.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw {
struct Context;
}

namespace tw::revisions {

struct DiffJob {
    SideFile oldSide, newSide;
    ReaderFor readerFor;
    Notation notation = Notation::House;
    double moveToleranceMils = kDefaultMoveToleranceMils;
    std::optional<long long> build; // boards built: the order delta is this many times the difference
    // The prefix question's answer for both sides; nothing: asked of the context's dialogs once.
    std::optional<std::string> prefixAnswer;
};

struct Diff {
    std::filesystem::path oldFile, newFile;
    PartDiff parts;
    LineDiff lines;
    std::optional<long long> build;
    // What the reading left out or counted otherwise, and the readers' notices, each naming its file.
    std::vector<std::string> notes;
    // Whether the sides differ: a part or a line changed (a designator both repeat alike is no
    // difference).
    bool differ() const;
};

// Reads both sides and compares them. Error naming the file of a side that cannot be read.
Diff diffRevisions(Context& ctx, const DiffJob& job);

// "12 added, 3 removed, 7 changed, 2 replaced; 4 lines new, 1 line gone"
std::string summary(const Diff& diff);

// One tab-separated line a change: a part's (its kind, designator, old value and decal, new value
// and decal, details), then a line's ("line new", "line gone" or "line changed", value, decal, old
// and new quantity, difference, designators in and out, and with a build the quantities to order
// and to return).
std::vector<std::string> tabSeparatedLines(const Diff& diff);

} // namespace tw::revisions
