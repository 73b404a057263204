#pragma once
// Align labels: the designator or value label of each selected board part gets a fixed size, is
// centred and right-reading, sits on the part and turns along its pin row.

#include <string_view>

namespace tw {

struct Context;
namespace pads {
class Component;
}

// A connector: "CON" or "J" anywhere in the designator, case counting (JP1 is one, con1 is not).
bool isConnectorPart(std::string_view designator);

// The Align button on the design of the running PADS Layout.
void AlignLabels(Context& ctx);

} // namespace tw
