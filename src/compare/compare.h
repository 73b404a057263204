#pragma once
// The Compare command: a BOM sheet against the components of the design, every difference marked.

namespace tw {

struct Context;

// The sources: each lays the BOM block and its design block side by side on the Compare sheet,
// the second sheet of the active workbook, then calls CompareExcel.
void CompareLayout(Context& ctx);     // the board open in PADS Layout
void CompareLogic(Context& ctx);      // the schematic open in PADS Logic
void CompareProtel99se(Context& ctx); // a Protel 99se / Altium Designer netlist

// Lines the design rows up with the BOM rows by designator, marks the differences, writes the
// header and ends with the closing message.
void CompareExcel(Context& ctx);

} // namespace tw
