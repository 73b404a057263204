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

// A V10 BASIC PADS Layout board of n parts in the mix of real boards: resistors and capacitors on
// both sides, ICs, connectors; each part with two labels and its own Value.
std::string generatePadsBoard(std::size_t n);

} // namespace tw::bench
