#pragma once
// The line rules of each netlist format: a file's lines in, the components out.

#include "sources/raw_component.h"

namespace tw {

struct TextFile;

ReadResult readProtel99seNetlist(const TextFile& file);
ReadResult readProtel2Netlist(const TextFile& file);   // OrCAD Protel2 "DESIGNATOR" blocks
ReadResult readAllegroNetlist(const TextFile& file);   // OrCAD Allegro "$PACKAGES" lines
ReadResult readMentorComponents(const TextFile& file); // OrCAD Mentor EE .CMP lines
ReadResult readPcadNetlist(const TextFile& file);      // OrCAD PCAD "{I" lines
ReadResult readPads2kNetlist(const TextFile& file);    // OrCAD PADS 2000 .asc part lines

} // namespace tw
