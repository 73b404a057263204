// The built-in assembly-house profiles as data, apart from the code that reads them.

#include "export/assembly_profiles.h"

#include "common/errors.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw::assembly {
namespace {

// The built-in profiles, each in the profile file's form: nothing about a house is code.
struct BuiltIn {
    std::string_view name;
    std::string_view text;
};

constexpr BuiltIn kBuiltIns[] = {
    {"generic", R"(# The files of earlier versions: origin aside, what most houses load.
description = Comment, Designator, Footprint, Quantity; Designator, Mid X, Mid Y (mm), Layer, Rotation

[bom]
suffix = -bom.csv
column = Comment: comment
column = Designator: designators
column = Footprint: footprint
column = Quantity: quantity
not-fitted = keep

[placement]
suffix = -placement.csv
column = Designator: designator
column = Mid X: x
column = Mid Y: y
column = Layer: side
column = Rotation: rotation
unit = mm
decimals = 3
unit-suffix = mm
rotation-decimals = shortest
top = Top
bottom = Bottom
bottom-rotation = seen-from-below
not-fitted = leave-out
)"},
    {"jlcpcb", R"(# JLCPCB's BOM and CPL.
description = JLCPCB: BOM (Comment, Designator, Footprint, LCSC Part #) and CPL, in capitals
designators = upper-case

[bom]
suffix = -bom.csv
column = Comment: comment
column = Designator: designators
column = Footprint: footprint
column = LCSC Part #: attribute LCSC Part # | LCSC Part | LCSC | JLCPCB Part #
designators-per-line = 200
long-lines = split
not-fitted = leave-out

[placement]
suffix = -cpl.csv
column = Designator: designator
column = Mid X: x
column = Mid Y: y
column = Layer: side
column = Rotation: rotation
unit = mm
decimals = 3
unit-suffix = mm
rotation-decimals = shortest
top = Top
bottom = Bottom
bottom-rotation = seen-from-above
not-fitted = leave-out
)"},
    {"macrofab", R"(# MacroFab's XYRS: one tab-separated file that is placement and BOM at once.
description = MacroFab: XYRS, tab-separated, mils, Side 1/2, Type 1/2/0 (SMD/PTH/virtual), Populate 1/0

[bom]
suffix = -bom.csv
column = Designator: designators
column = Quantity: quantity
column = Value: comment
column = Footprint: footprint
column = MPN: attribute MPN | Manufacturer Part Number | Part Number
not-fitted = leave-out

[placement]
suffix = .XYRS
separator = tab
byte-order-mark = no
column = Designator: designator
column = X-Loc: x
column = Y-Loc: y
column = Rotation: rotation
column = Side: side
column = Type: mount-type
column = X-Size: x-size
column = Y-Size: y-size
column = Value: comment
column = Footprint: footprint
column = Populate: populate
column = MPN: attribute MPN | Manufacturer Part Number | Part Number
unit = mil
decimals = 2
unit-suffix =
rotation-decimals = shortest
top = 1
bottom = 2
mount-type = 1, 2, 0
populate = 1, 0
bottom-rotation = seen-from-above
not-fitted = keep
)"},
    {"kicad", R"(# A position file as KiCad writes one, for the houses and tools that read KiCad's.
description = KiCad-style position file: Ref, Val, Package, PosX, PosY, Rot, Side (mm)

[bom]
suffix = -bom.csv
column = Comment: comment
column = Designator: designators
column = Footprint: footprint
column = Quantity: quantity
not-fitted = keep

[placement]
suffix = -pos.csv
byte-order-mark = no
column = Ref: designator
column = Val: comment
column = Package: footprint
column = PosX: x
column = PosY: y
column = Rot: rotation
column = Side: side
unit = mm
decimals = 4
unit-suffix =
rotation-decimals = 4
top = top
bottom = bottom
bottom-rotation = seen-from-above-flipped-vertically
not-fitted = leave-out
)"},
};

} // namespace

std::vector<std::string> profileNames() {
    std::vector<std::string> out;
    for (const BuiltIn& b : kBuiltIns)
        out.emplace_back(b.name);
    return out;
}

std::string_view builtInProfileText(std::string_view name) {
    for (const BuiltIn& b : kBuiltIns)
        if (b.name == name)
            return b.text;
    std::string names;
    for (const BuiltIn& b : kBuiltIns)
        names += (names.empty() ? "" : ", ") + std::string(b.name);
    throw Error("--profile \"" + std::string(name) + "\" is none of the built-in profiles: " + names);
}

} // namespace tw::assembly
