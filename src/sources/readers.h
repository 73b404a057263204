#pragma once
// The component readers the Create BOM routing calls, with their names of old.

namespace tw {

struct Context;

void Protel99se(Context& ctx); // Protel 99se / Altium Designer netlist
void Protel(Context& ctx);     // OrCAD Protel2 netlist
void Allegro(Context& ctx);    // OrCAD Allegro netlist
void Mentor(Context& ctx);     // OrCAD Mentor EE component file
void PCAD(Context& ctx);       // OrCAD PCAD netlist
void pads2k(Context& ctx);     // OrCAD PADS 2000 .asc netlist
void Logic(Context& ctx);      // the schematic open in PADS Logic
void Layout(Context& ctx);     // the board open in PADS Layout, with the placement report

} // namespace tw
