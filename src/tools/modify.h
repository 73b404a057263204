#pragma once
// Modify (Command3): the values of the active BOM sheet written back into the PADS design open in
// Layout or Logic, or into the comment lines of a Protel 99se / Altium Designer netlist.

namespace tw {

struct Context;

// The message when no case fits the software text and the active sheet, or a host is missing.
inline constexpr const char* kModifyNoCase = "是否打了开Excel,是否选择了对应软件";

void Command3(Context& ctx);

} // namespace tw
