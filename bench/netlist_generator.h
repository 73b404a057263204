#pragma once
// Protel 99se netlists of any size with the designator, value and footprint mix of real boards.

#include <cstddef>
#include <string>

namespace tw::bench {

// n component blocks and a net section, CR LF line ends, some GBK comments as Chinese boards have.
// The same n and seed give the same bytes.
std::string generateProtel99seNetlist(std::size_t n, unsigned seed = 1);

// The same parts as an OrCAD Protel2 netlist: 58-line blocks of keyword and value lines, as
// OrCAD writes them with all part and library fields.
std::string generateProtel2Netlist(std::size_t n, unsigned seed = 1);

// The next revision of generateProtel99seNetlist(n, seed), as a design changes between two: of
// every hundred parts two get another value, one another footprint, one is removed, and one new
// part is added.
std::string generateProtel99seRevision(std::size_t n, unsigned seed = 1);

// A V10 BASIC PADS Layout board of n parts in the mix of real boards: resistors and capacitors on
// both sides, ICs, connectors; each part with two labels and its own Value. With moveEvery, every
// part of that many is 10 mil farther right: a revision of the same board.
std::string generatePadsBoard(std::size_t n, std::size_t moveEvery = 0);

} // namespace tw::bench
