#pragma once
// "Attach part numbers": the lines of the active workbook's "BOM Report" matched against the
// catalogue, written as a new sheet "Purchasing"; the workbook's other sheets stay as they are.

#include <cstddef>
#include <string>
#include <vector>

namespace tw {
struct Context;
}

namespace tw::catalogue {

inline constexpr const char* kPurchasingSheet = "Purchasing";

struct AttachRequest {
    std::string catalogue;                         // a file or a PostgreSQL address; empty: the default
    std::vector<std::string> partNumberAttributes; // the design's attributes that hold one; empty: the usual
};

struct AttachSummary {
    std::size_t lines = 0, matched = 0, noMatch = 0, several = 0, fromDesign = 0, disagree = 0;
};

// Matches the "BOM Report" (the active sheet when it is one) against the catalogue, the design's
// part numbers taken from the running PADS Layout board, else the PADS Logic schematic, and puts
// the sheet "Purchasing" after the others (in place of an earlier one), active; says what it
// found. Error, writing nothing, without a BOM Report, lines on it or a catalogue.
AttachSummary attachPartNumbers(Context& ctx, const AttachRequest& request);

} // namespace tw::catalogue
