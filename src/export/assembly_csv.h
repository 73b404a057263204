#pragma once
// The assembly house's two files as text, in a profile's form: the BOM, one line per comment and
// footprint (split where the house takes fewer designators a line), and the placement, one row
// per part it places. Lines end in CR LF; fields are quoted as RFC 4180 has it, with the
// profile's separator, and no field opens in a spreadsheet as a formula.

#include "common/csv_text.h"
#include "export/assembly_plan.h"
#include "export/assembly_profiles.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw::assembly {

// A line as the BOM file writes it: designators in the profile's case, split at its limit, the
// comment of a line not fitted marked.
struct BomFileLine {
    const Line* line = nullptr;
    std::string comment;
    std::vector<std::string> designators;
};
std::vector<BomFileLine> bomFileLines(const Plan& plan, const Profile& profile, const FitRules& rules);

// A placement as the placement file writes it.
struct PlacementRow {
    const Placement* placement = nullptr;
    std::string designator; // in the profile's case
    std::string comment, footprint;
    bool fitted = true;
    std::string x, y, side, rotation; // as the file gives them
};
// The rows the profile's placement file holds: the fitted parts a machine places (and those no
// machine places with includeVirtual; the not fitted too where the profile keeps them), in the
// board's order.
std::vector<PlacementRow> placementRows(const Plan& plan, const Profile& profile, bool includeVirtual,
                                        double mmPerUnit);

// The rotation a house reads for a placement, in its convention, 0 to 360.
double houseRotation(const Placement& p, const Profile& profile);

// A length in design units as the profile writes it: its unit, decimals and suffix.
std::string lengthText(double designLength, double mmPerUnit, const Profile& profile);

// What fills an attribute column where the design's parts give nothing (the parts catalogue's
// matched part), by designator: the column's name and its text.
using ColumnTexts = std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>>;

// An attribute column holds the distinct values of the line's parts (the first of the column's
// attribute names each part has), joined by ", "; where they give none, those of more.
std::string bomCsv(const std::vector<BomFileLine>& lines, const Profile& profile,
                   const std::vector<Column>& columns, const ColumnTexts* more = nullptr);
std::string placementCsv(const std::vector<PlacementRow>& rows, const Profile& profile,
                         const std::vector<Column>& columns, double mmPerUnit,
                         const ColumnTexts* more = nullptr);

using tw::csvField;

} // namespace tw::assembly
