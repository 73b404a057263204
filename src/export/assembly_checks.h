#pragma once
// The two files checked against each other before either is written, as the house will read them:
// what stops the export (nothing written) and what it only warns of, naming the designators.

#include "export/assembly_csv.h"

#include <string>
#include <vector>

namespace tw::assembly {

struct CheckResult {
    std::vector<std::string> faults; // each stops the export
    std::vector<std::string> warnings;
};

// withBoard: a placement file is written, so every fitted BOM designator must be placed and every
// placed one be in a fitted BOM line, exactly, case included.
CheckResult checkFiles(const std::vector<BomFileLine>& bom, const std::vector<PlacementRow>& placement,
                       bool withBoard, const Profile& profile, double mmPerUnit);

// The first designators of a list and how many more: "R1, R2, R3 and 12 more".
std::string someOf(const std::vector<std::string>& designators, std::size_t shown = 10);

} // namespace tw::assembly
