#pragma once
// PADS-Protel (Command4): the "Value" of every part of the PADS Layout board carried into the
// comment line of the same designator in the netlist of the board converted to Protel.

namespace tw {

struct Context;

void Command4(Context& ctx);

} // namespace tw
