#pragma once
// An assembly house's conventions as data: the columns of its BOM and placement files, the units
// and number form, the side tokens, how it reads the rotation of a part on the bottom, what it does
// with the parts not fitted and how many designators a line may hold. The built-in profiles are
// written in the profile file's own form (assembly_profiles.cpp), so a file the user keeps can say
// all that they say.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::assembly {

// What a column holds.
enum class Source {
    Comment,     // the value, else the part type, else the footprint
    PartType,    // the design's part types of the line's parts
    Designators, // BOM: the line's designators, comma-separated
    Designator,  // placement: the part's
    Footprint,
    Quantity,  // BOM
    Attribute, // the first of the column's attribute names the part has
    X,
    Y,
    Side,
    Rotation,
    MountType, // SMD, through-hole or virtual, in the profile's tokens
    Populate,  // fitted or not, in the profile's tokens
    SizeX,     // the box of the pads, before the part is turned
    SizeY,
};

struct Column {
    std::string title;
    Source source = Source::Comment;
    std::vector<std::string> attributes; // for Source::Attribute, tried in turn
};

enum class FileKind { Bom, Placement };

// A column list as --columns gives it: comma-separated names, each a known name or its usual
// other names (Value, RefDes, Decal, Qty, Part Type, Mid X, ...), any other name the part
// attribute of that name (or that name and " #1"). Error for an empty list, an empty or repeated
// name, or a name of the other file's columns.
std::vector<Column> parseColumns(std::string_view list, FileKind kind = FileKind::Bom);

// "Comment", "Designator", "Footprint", "Quantity": what most assembly houses load.
inline constexpr std::string_view kDefaultColumns = "Comment,Designator,Footprint,Quantity";

enum class Unit { Millimetre, Mil, Inch };

// How the rotation of a part on the bottom is written; a top part's is counter-clockwise seen
// from the top in all of them.
enum class BottomRotation {
    SeenFromBelow,                 // counter-clockwise looking at the bottom side: PADS's own angle
    SeenFromAbove,                 // counter-clockwise from the top, the part flipped left to right
    SeenFromAboveFlippedVertically // the same with the part flipped top to bottom, as KiCad flips
};

// Parts not fitted: left out of the file, or kept (BOM: lines at the end, their comment "DNP";
// placement: rows whose populate column says no).
enum class NotFitted { LeaveOut, Keep };

enum class LongLines { Split, Stop };

struct FileForm {
    std::string suffix; // after the name: "-bom.csv"
    char separator = ',';
    bool byteOrderMark = true;
    std::vector<Column> columns;
    NotFitted notFitted = NotFitted::LeaveOut;
};

struct Profile {
    std::string name;
    std::string description;
    std::string origin; // "built-in", or the file it was read from
    bool upperCaseDesignators = false;
    FileForm bom, placement;
    std::size_t designatorsPerLine = 0; // 0: no limit
    LongLines longLines = LongLines::Split;
    Unit unit = Unit::Millimetre;
    int decimals = 3;
    std::string unitSuffix;    // after every length: "mm"; empty for bare numbers
    int rotationDecimals = -1; // -1: the shortest form
    std::string top = "Top", bottom = "Bottom";
    BottomRotation bottomRotation = BottomRotation::SeenFromBelow;
    bool negateBottomX = false;
    std::string fitted = "1", notFitted = "0";                         // the populate column's tokens
    std::string smd = "SMD", through = "PTH", virtualPart = "virtual"; // the mount type column's
};

inline constexpr std::string_view kDefaultProfile = "generic";

// The names of the built-in profiles, in the order the help lists them.
std::vector<std::string> profileNames();
// A built-in profile; Error listing the names for any other.
Profile builtInProfile(std::string_view name);
// A profile from a file in the profile form; ParseError naming the file and line of a fault.
Profile readProfileFile(const std::filesystem::path& file);
// The same from a text; source names it in errors.
Profile parseProfile(std::string_view text, const std::string& source);
// The text of a built-in profile, as a profile file would hold it.
std::string_view builtInProfileText(std::string_view name);

// A length in design units in the profile's unit: millimetres per design unit given.
double inProfileUnit(double designLength, double mmPerUnit, const Profile& p);

} // namespace tw::assembly
