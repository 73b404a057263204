#pragma once
// The line rules of each netlist format: a file's lines in, the components out.

#include "sources/raw_component.h"

namespace tw {

struct TextLines;

ReadResult readProtel99seNetlist(const TextLines& lines);
ReadResult readProtel2Netlist(const TextLines& lines);   // OrCAD Protel2 "DESIGNATOR" blocks
ReadResult readAllegroNetlist(const TextLines& lines);   // OrCAD Allegro "$PACKAGES" lines
ReadResult readMentorComponents(const TextLines& lines); // OrCAD Mentor EE .CMP lines
ReadResult readPcadNetlist(const TextLines& lines);      // OrCAD PCAD "{I" lines
ReadResult readPads2kNetlist(const TextLines& lines);    // OrCAD PADS 2000 .asc part lines

} // namespace tw
