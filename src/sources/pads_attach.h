#pragma once
// What the PADS readers' component sheets share.

#include <string>
#include <vector>

namespace tw {

namespace sheet {
class Worksheet;
}

// The title row of the PADS readers' component sheet: bold, 15 points, fill RGB(254, 160, 144).
void writePadsTitles(sheet::Worksheet& ws, const std::vector<std::string>& titles);

} // namespace tw
