#pragma once

#include <string>
#include <vector>

namespace tw {

// One component as a netlist reader found it; number and quantity come from the sheet.
struct RawComponent {
    std::string designator;
    std::string footprint;
    std::string comment;
};

// What a reader's line rules made of a file.
struct ReadResult {
    std::vector<RawComponent> parts;
    // Rows given the text format (A1 to F of it); 0 means the last data row.
    std::size_t textFormatRows = 0;
    // Details lost or guessed that did not stop the read, one text per occurrence, by kind.
    std::vector<std::string> warnings;
};

} // namespace tw
