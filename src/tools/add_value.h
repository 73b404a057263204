#pragma once
// Add Value (Command2): every part of the open PADS design gets a "Value" attribute copied from
// "Comment" on a Layout board or from "Part_Type" in a Logic schematic.

namespace tw {

struct Context;

void Command2(Context& ctx);

} // namespace tw
