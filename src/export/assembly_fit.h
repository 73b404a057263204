#pragma once
// Whether a part is fitted: only the design's own marks say it is not. Its value as the design
// writes it (NC, DNP, DNI, NF, NP and the values the user adds), or a fit attribute ("DNP",
// "Fitted", "Populate" and the names the user adds) whose value says so. A value that Create BOM
// filled in for a part without one is no mark.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
struct DesignPart;
}

namespace tw::assembly {

struct FitRules {
    std::vector<std::string> dnpValues;     // besides NC, DNP, DNI, NF, NP
    std::vector<std::string> fitAttributes; // besides DNP, Fitted, Populate
};

struct Fitting {
    bool fitted = true;
    std::string reason;  // why not: "value NC in the design", "attribute Fitted = No"
    std::string warning; // a fit attribute whose value says neither yes nor no
};

// Whether the value is one of the marks, compared without case and surrounding blanks.
bool isDnpValue(std::string_view value, const FitRules& rules);

// The fitting of a part by the design's own texts. Without them (a BOM sheet with no design and no
// component list behind it) the value on the BOM sheet is the only text there is, and stands for
// the design's.
Fitting fittingOf(const DesignPart* design, std::string_view bomValue, const FitRules& rules);

} // namespace tw::assembly
