#pragma once
// A part of the open board as a row of the PADS Layout tables: No., Value, PartDecal, Qty, RefDes,
// (column 6, which each command fills with its own content), Pins, layer, Orient., X, Y, SMD, Glued.

#include <cstddef>

namespace tw {
class Table;
namespace pads {
class Component;
class Document;
} // namespace pads

// Row r of t; X is the negated number for a part on "Bottom" when mirrorBottom, else text "0.000".
void fillLayoutRow(Table& t, std::size_t r, const pads::Document& doc, const pads::Component& c,
                   bool mirrorBottom);

} // namespace tw
