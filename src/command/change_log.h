#pragma once
// What a command changed in a design or netlist, change by change, as the write sites made them:
// what a preview lists and what the window shows after a command.

#include <string>
#include <vector>

namespace tw {

struct DesignChange {
    std::string designator;
    std::string attribute; // "Value", "Ref.Des.", a label's setting, or a netlist's "line 12"
    std::string before;    // "" where the part had none
    std::string after;
    friend bool operator==(const DesignChange&, const DesignChange&) = default;
};

using ChangeLog = std::vector<DesignChange>;

} // namespace tw
