#pragma once
// First step of reading a PADS ASCII design: the file's lines become plain records that say
// where each part, label, attribute and pin reference sits. Every line stays in the file.

#include "common/line_store.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw::pads {

enum class DesignKind { Board, Schematic };
enum class Units { Mils, Metric, Inches, Basic };

struct FileHeader {
    DesignKind kind = DesignKind::Board;
    Units units = Units::Mils;
    double version = 0;          // the format version, 5.0, 2005.0, 9.5, 10.0
    bool threeLineLabels = true; // a font line between a label's line and its name (from V2005)
};

// The kind of design the first line names; nothing for a file that is no PADS design.
std::optional<FileHeader> recogniseHeader(std::string_view firstLine);

// An attribute line; its name and value are read from the line as it stands.
struct AttrEntry {
    LineRef line;
};

struct LabelRecord {
    std::size_t line = 0; // VISIBLE XLOC YLOC ORI LEVEL HEIGHT WIDTH MIRRORED HJUST VJUST [RR]
    std::string name;     // "Ref.Des.", "Part Type", an attribute name
};

struct BoardPartRecord {
    std::size_t line = 0;
    std::vector<LabelRecord> labels;
};

struct Terminal {
    double x = 0;
    double y = 0;
};

enum class PadShape { Round, Square, Annulus, Oval, Rectangle };

// The mounting-side line of a pad stack, `-2 SIZE SHAPE ...`, lengths in the decal's units.
struct PadStack {
    PadShape shape = PadShape::Round;
    double size = 0;   // across; the diameter of a round pad
    double length = 0; // along angle: the fingers' length; size for the other shapes
    double angle = 0;  // degrees, counter-clockwise
    double offset = 0; // of the centre from the terminal, along angle
    double corner = 0; // the corner radius of a square or rectangle
    double drill = 0;
};

struct DecalRecord {
    std::string name;
    bool metric = false; // "M": its coordinates are millimetres in a non-BASIC file
    std::vector<Terminal> terminals;
    bool drilled = false; // a pad stack with a drill: a through-hole part
    // By terminal number from 1; 0 is the stack of every terminal without its own.
    std::map<std::size_t, PadStack> stacks;
};

struct OutlinePoint {
    double x = 0;
    double y = 0;
};

struct PartTypeRecord {
    std::string name;
    std::vector<std::string> decals; // the colon-separated list; ALT picks one
};

// A block of ATTRIBUTE VALUES; its header line "TYPE NAME" says whose (PART, PARTTYPE, DECAL, NET,
// PCB), read with blockOwner().
struct AttrBlock {
    LineRef header;
    LineRef open; // "{"
    std::vector<AttrEntry> entries;
};

// The type and name of an attribute block's header line ("PART R1"), views into it.
std::pair<std::string_view, std::string_view> blockOwner(std::string_view header);

// A REF.PIN field, in nets and routes, or in a schematic's connections.
struct PinRef {
    std::size_t line = 0;
    std::size_t field = 0;
    std::string ref;
    std::string pin;
};

struct BoardRecords {
    FileHeader header;
    int maxLayer = 0;
    std::map<int, std::string> layerNames;
    std::map<std::string, DecalRecord> decals;
    std::map<std::string, PartTypeRecord> partTypes;
    std::vector<BoardPartRecord> parts;
    // The corner runs of the *LINES* items of type BOARD, on the board in the file's units; arcs
    // already turned into runs of short segments.
    std::vector<std::vector<OutlinePoint>> outline;
    std::vector<AttrBlock> attrBlocks;
    std::optional<std::size_t> attrValuesClose; // the "}" that closes ATTRIBUTE VALUES
    std::optional<std::size_t> endLine;         // *END*
    std::vector<PinRef> pinRefs;
};

struct GateRecord {
    std::size_t line = 0;
    int sheet = 0;
    std::vector<AttrEntry> attrs;
    std::size_t lastFixedLine = 0; // the last font or label line: new attributes go after it
};

struct SheetRecord {
    int number = 0;
    std::string name;
};

struct SchematicRecords {
    FileHeader header;
    std::vector<SheetRecord> sheets;
    std::vector<GateRecord> gates;
    std::vector<PinRef> pinRefs;
};

// Throw ParseError naming the file, the line number and the line when the file cannot be read.
// The lines are read as they stand, edits in: a store with no added or removed lines.
BoardRecords readBoardRecords(const LineStore& file);
SchematicRecords readSchematicRecords(const LineStore& file);

} // namespace tw::pads
