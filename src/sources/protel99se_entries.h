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
// Its fields follow its "[" line, so it keeps only where it starts and ends: 24 bytes.
struct Protel99seEntry {
    std::size_t open = 0; // the "[" line
    std::size_t end = 0;  // its "]", else the line (or the line count) where the next scan goes on
    bool closed = false;  // whether end is its "]"; not when the file or another entry comes first

    std::optional<std::size_t> designator() const { return field(1); } // first line after "["
    std::optional<std::size_t> footprint() const { return field(2); }  // second
    std::optional<std::size_t> comment() const { return field(3); }    // third
    std::optional<std::size_t> close() const {
        return closed ? std::optional<std::size_t>(end) : std::nullopt;
    }

private:
    std::optional<std::size_t> field(std::size_t k) const {
        return open + k < end ? std::optional<std::size_t>(open + k) : std::nullopt;
    }
};

// The component entries before the first net entry (a line "("), in file order. Entries of any
// length are found: the next entry starts at the first "[" after the previous one's "]".
std::vector<Protel99seEntry> protel99seEntries(const TextLines& lines);

// The entries of a netlist a command compares or rewrites. A file none of whose entries names a
// designator (an empty file, another format, UTF-16) is no such netlist: Error "no components
// found in F as a Protel 99se netlist".
std::vector<Protel99seEntry> requireProtel99seEntries(const TextLines& lines);

} // namespace tw
