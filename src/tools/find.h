#pragma once
// Find part: Enter in the find box selects the typed designator in PADS Layout, PADS Logic or
// both, brings it into view and empties the box.

#include <string>
#include <vector>

namespace tw {

struct Context;

// Enter in the find box, on the text ctx.findText, for the hosts ctx.software chooses.
void FindPart(Context& ctx);

// Whether the software text chooses PADS Layout, PADS Logic or both; with any other Enter does
// nothing.
bool findSearchesPads(const std::string& software);

// What the search left for the user to see, one line each: the part found with its side and
// position, the active layer and the visible layers (a schematic: the part and its sheet).
std::vector<std::string> findSummary(Context& ctx);

} // namespace tw
