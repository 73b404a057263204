#include "export/assembly_checks.h"

#include "common/natural_order.h"
#include "common/utf8.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace tw::assembly {
namespace {

// Two parts whose centres are closer than this on one side sit on the same spot.
constexpr double kSameSpotMm = 0.05;

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end(),
              [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// The designators given twice in a list.
std::vector<std::string> repeated(const std::vector<std::string>& all) {
    std::unordered_map<std::string, int> seen;
    std::vector<std::string> out;
    for (const auto& d : all)
        if (++seen[d] == 2)
            out.push_back(d);
    return sorted(out);
}

// Each name of missing that another's case tells apart from one of present: "r5 (R5)".
std::string withCaseHint(const std::vector<std::string>& missing, const std::set<std::string>& present) {
    std::map<std::string, std::string> byUpper;
    for (const auto& d : present)
        byUpper.emplace(upperCase(d), d);
    std::vector<std::string> named;
    for (const auto& d : missing) {
        const auto it = byUpper.find(upperCase(d));
        named.push_back(it == byUpper.end() ? d : d + " (" + it->second + " in the other file)");
    }
    return someOf(named);
}

} // namespace

std::string someOf(const std::vector<std::string>& designators, std::size_t shown) {
    std::string out;
    for (std::size_t i = 0; i < designators.size() && i < shown; ++i)
        out += (i ? ", " : "") + designators[i];
    if (designators.size() > shown)
        out += " and " + std::to_string(designators.size() - shown) + " more";
    return out;
}

CheckResult checkFiles(const std::vector<BomFileLine>& bom, const std::vector<PlacementRow>& placement,
                       bool withBoard, const Profile& profile, double mmPerUnit) {
    CheckResult r;
    std::vector<std::string> inBom, fittedInBom, emptyComment, emptyFootprint, overLimit;
    for (const BomFileLine& l : bom) {
        inBom.insert(inBom.end(), l.designators.begin(), l.designators.end());
        if (!l.line->fitted)
            continue;
        fittedInBom.insert(fittedInBom.end(), l.designators.begin(), l.designators.end());
        if (l.comment.empty())
            emptyComment.insert(emptyComment.end(), l.designators.begin(), l.designators.end());
        if (l.line->footprint.empty())
            emptyFootprint.insert(emptyFootprint.end(), l.designators.begin(), l.designators.end());
        if (profile.designatorsPerLine && l.designators.size() > profile.designatorsPerLine)
            overLimit.push_back(l.designators.front() + " ... " + l.designators.back() + " (" +
                                std::to_string(l.designators.size()) + ")");
    }
    if (const auto twice = repeated(inBom); !twice.empty())
        r.faults.push_back("designators in the BOM twice: " + someOf(twice));
    if (!overLimit.empty())
        r.faults.push_back("BOM lines of more than the " + std::to_string(profile.designatorsPerLine) +
                           " designators the profile " + profile.name +
                           " allows a line: " + someOf(overLimit));
    if (!emptyComment.empty())
        r.faults.push_back("fitted BOM lines without a comment (no value, part type or footprint): " +
                           someOf(sorted(emptyComment)));
    if (!emptyFootprint.empty())
        r.faults.push_back("fitted BOM lines without a footprint: " + someOf(sorted(emptyFootprint)));
    if (!withBoard)
        return r;

    std::vector<std::string> placed;
    for (const PlacementRow& p : placement)
        if (p.fitted)
            placed.push_back(p.designator);
    if (const auto twice = repeated(placed); !twice.empty())
        r.faults.push_back("designators in the placement file twice: " + someOf(twice));
    const std::set<std::string> bomSet(fittedInBom.begin(), fittedInBom.end());
    const std::set<std::string> placedSet(placed.begin(), placed.end());
    std::vector<std::string> notPlaced, notInBom;
    for (const auto& d : bomSet)
        if (!placedSet.contains(d))
            notPlaced.push_back(d);
    for (const auto& d : placedSet)
        if (!bomSet.contains(d))
            notInBom.push_back(d);
    if (!notPlaced.empty())
        r.faults.push_back("fitted in the BOM but not in the placement file (not on the board): " +
                           withCaseHint(sorted(notPlaced), placedSet));
    if (!notInBom.empty())
        r.faults.push_back("in the placement file but in no fitted BOM line: " +
                           withCaseHint(sorted(notInBom), bomSet));

    // Two parts on one spot of one side: a shield over a chip may mean it, a copied part not.
    std::vector<const PlacementRow*> rows;
    for (const PlacementRow& p : placement)
        if (p.fitted)
            rows.push_back(&p);
    std::sort(rows.begin(), rows.end(),
              [](const PlacementRow* a, const PlacementRow* b) { return a->placement->x < b->placement->x; });
    const double near = kSameSpotMm / mmPerUnit;
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t k = i + 1; k < rows.size() && rows[k]->placement->x - rows[i]->placement->x < near;
             ++k) {
            const Placement& a = *rows[i]->placement;
            const Placement& b = *rows[k]->placement;
            if (a.bottom == b.bottom && std::fabs(a.y - b.y) < near)
                pairs.push_back(rows[i]->designator + " and " + rows[k]->designator);
        }
    if (!pairs.empty())
        r.warnings.push_back("parts on the same spot of one side: " + someOf(pairs));
    return r;
}

} // namespace tw::assembly
