#pragma once
// Where the component entries of a Protel 99se / Altium Designer netlist stand in the file, so
// that commands reading or rewriting a netlist agree on which line is which.

#include <cstddef>
#include <optional>
#include <vector>

namespace tw {

struct TextLines;

// A component entry as line indices (from 0) of the file's lines. A field is absent when the
// entry ends before it, so a "]" or a blank line after a short entry is never taken for one.
struct Protel99seEntry {
    std::size_t open = 0;                  // the "[" line
    std::optional<std::size_t> designator; // first line after "["
    std::optional<std::size_t> footprint;  // second
    std::optional<std::size_t> comment;    // third
    std::optional<std::size_t> close;      // the "]" line; none when the file ends first
};

// The component entries before the first net entry (a line "("), in file order. Entries of any
// length are found: the next entry starts at the first "[" after the previous one's "]".
std::vector<Protel99seEntry> protel99seEntries(const TextLines& lines);

// The entries of a netlist a command compares or rewrites. A file none of whose entries names a
// designator (an empty file, another format, UTF-16) is no such netlist: Error "no components
// found in F as a Protel 99se netlist".
std::vector<Protel99seEntry> requireProtel99seEntries(const TextLines& lines);

} // namespace tw
