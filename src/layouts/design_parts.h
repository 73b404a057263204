#pragma once
// The parts of a PADS design as plain rows, in the design's order: what the readers and commands
// that list a design's parts read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::pads {
class Component;
class Document;
} // namespace tw::pads

namespace tw {

struct DesignPart {
    std::string designator;
    std::string decal; // Decal (Layout), PCBDecal (Logic)
    std::string partType;
    std::optional<std::string> value; // the "Value" attribute; nothing when the part has none
    std::vector<std::pair<std::string, std::string>> attributes; // own ones first, then the part type's
    int layerNumber = 1;                                         // 1 for the top side
    std::string layer;                                           // the layer's name: "Top", "Bottom", ...
    std::size_t pins = 0;
    double orientation = 0;
    double x = 0, y = 0;
    bool smd = false;
    bool glued = false;
    pads::Component* component = nullptr; // the design's part, valid while the design is open

    // An attribute by name, either case; nothing when the part has none.
    std::optional<std::string> attribute(std::string_view name) const;
};

std::vector<DesignPart> designParts(pads::Document& doc);
// One of them, by index from 0: for a reader that needs one part at a time, not all at once.
DesignPart designPart(pads::Document& doc, std::size_t index);

} // namespace tw
