#pragma once
// Reading one side of a diff the way Create BOM reads it: a design or netlist through its reader
// and the BOM building, on a workbook of its own; a BOM workbook's sheet through the same building
// from its parts. The user's files are only read.

#include "revisions/revision.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tw {
struct Context;
}

namespace tw::revisions {

// Create BOM's reader of a software text ("Layout", "Protel99se"); null for a text it has none
// for. The routing knows them; the front ends pass it on.
using Reader = void (*)(Context&);
using ReaderFor = std::function<Reader(const std::string& software)>;

struct SideFile {
    std::filesystem::path file;
    std::string software; // the reader's software text; empty: told from the file's contents
    std::string sheet;    // a workbook's sheet; empty: "BOM Report"
};

enum class Notation {
    House,     // values and decals as Create BOM normalises them
    AsWritten, // the texts as they stand, grouped the same way
};

// What the reads of one diff share: the prefix question, asked once for both sides.
struct ReadSession {
    ReaderFor readerFor;
    Notation notation = Notation::House;
    std::optional<std::string> prefixAnswer;
};

inline constexpr const char* kReportSheet = "BOM Report";

// One side; Error naming the file when it cannot be read as the kind it is. The reader's questions
// are answered: the file by its name, the placement report not written; the prefix question goes
// to ctx.dialogs the first time. The notices of the reading end in the revision's notes.
Revision readRevision(Context& ctx, const SideFile& side, ReadSession& session);

} // namespace tw::revisions
