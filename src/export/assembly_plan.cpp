#include "export/assembly_plan.h"

#include "common/blanks.h"
#include "common/natural_order.h"
#include "common/utf8.h"
#include "common/wildcard.h"
#include "export/assembly_geometry.h"
#include "hosts/pads/document.h"
#include "hosts/pads/placement.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace tw::assembly {
namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
    return upperCase(a) == upperCase(b);
}

double normalisedDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0)
        d += 360;
    // A turn that prints as 360 is none.
    return std::fabs(d - 360) < 1e-9 ? 0 : d;
}

// Why a designator is no machine's to place, by the user's patterns; "" when it is.
std::string virtualByPattern(const std::string& designator, const std::vector<std::string>& patterns) {
    for (const std::string& p : patterns)
        if (wildcardMatch(upperCase(designator), upperCase(trimBlanks(p))))
            return "designator " + std::string(trimBlanks(p));
    return {};
}

// The value, else the part type, else the footprint. A BOM's "NC" for a part whose design gives
// no value is what Create BOM filled in, not the designer's text.
std::string commentOf(const DesignPart* design, std::string_view bomValue, const std::string& footprint) {
    const std::string v(trimBlanks(bomValue));
    const std::string designValue = design && design->value ? std::string(trimBlanks(*design->value)) : "";
    const bool filledIn = design && designValue.empty() && sameNoCase(v, "NC");
    if (!v.empty() && !filledIn)
        return v;
    if (!designValue.empty())
        return designValue;
    if (design && !trimBlanks(design->partType).empty())
        return std::string(trimBlanks(design->partType));
    if (footprint.empty() && design)
        return design->decal;
    return footprint;
}

void addReason(std::vector<Reason>& reasons, const std::string& why, const std::string& designator) {
    const auto it =
        std::find_if(reasons.begin(), reasons.end(), [&](const Reason& r) { return r.why == why; });
    if (it == reasons.end())
        reasons.push_back({why, {designator}});
    else
        it->designators.push_back(designator);
}

} // namespace

double mmPerUnit(const pads::Document& board) {
    return board.units() == pads::Units::Metric ? 1.0 : 0.0254;
}

std::string notFittedComment(const std::string& comment, const FitRules& rules) {
    return isDnpValue(comment, rules) ? "DNP" : "DNP " + comment;
}

std::vector<Placement> placementsOf(const pads::Document& board, const std::vector<DesignPart>& parts,
                                    const PartOptions& options) {
    std::vector<Placement> out;
    out.reserve(parts.size());
    const double unitsPerMm = 1 / mmPerUnit(board);
    for (const DesignPart& p : parts) {
        Placement pl;
        pl.part = &p;
        pl.bottom = p.layerNumber != 1;
        const auto* decalPads = board.decalPads(p.decal);
        static const std::vector<pads::DecalPad> kNone;
        const auto& padList = decalPads ? *decalPads : kNone;
        // The middle of the pads' box in the decal's own frame, turned and mirrored with the part:
        // the point a house turns its part about, at any angle.
        const Box own = padBox(padList, false, 0);
        pl.x = p.x, pl.y = p.y;
        if (options.position == Position::PadsCentre && !own.empty) {
            const auto [cx, cy] = pads::placeOffset(own.midX(), own.midY(), pl.bottom, p.orientation);
            pl.x += cx, pl.y += cy;
        }
        pl.sizeX = own.empty ? 0 : own.width();
        pl.sizeY = own.empty ? 0 : own.height();
        pl.rotation = normalisedDegrees(p.orientation);
        if (auto c = correctionOf(p, options.rotations); c && !c->none()) {
            const auto [dx, dy] =
                pads::placeOffset(c->dx * unitsPerMm, c->dy * unitsPerMm, pl.bottom, p.orientation);
            pl.x += dx, pl.y += dy;
            pl.rotation = normalisedDegrees(p.orientation + c->rotation);
            pl.correction = std::move(c);
        }
        pl.fitting = fittingOf(&p, "", options.fit);
        if (own.empty)
            pl.virtualWhy = "no pads";
        else
            pl.virtualWhy = virtualByPattern(p.designator, options.virtualPatterns);
        pl.mount = !pl.virtualWhy.empty() ? Mount::Virtual : p.smd ? Mount::Smd : Mount::Through;
        out.push_back(std::move(pl));
    }
    return out;
}

Plan makePlan(const std::vector<BomSheetRow>& rows, const std::vector<DesignPart>* design,
              const pads::Document* board, const std::vector<DesignPart>* boardParts,
              const PartOptions& options) {
    Plan plan;
    if (board && boardParts)
        plan.placements = placementsOf(*board, *boardParts, options);
    std::unordered_map<std::string, const DesignPart*> byDesignator;
    if (design)
        for (const DesignPart& p : *design)
            byDesignator.emplace(p.designator, &p);
    std::unordered_map<std::string, const Placement*> placed;
    for (const Placement& p : plan.placements)
        placed.emplace(p.part->designator, &p);

    // Lines by comment, footprint and fitting, in the order the sheet first names them: a board
    // BOM lists a line once per side, and Create BOM's one line of "NC" parts may hold parts of
    // many part types.
    std::map<std::tuple<std::string, std::string, bool>, std::size_t> index;
    std::vector<Line> lines;
    std::unordered_set<std::string> counted;
    for (const BomSheetRow& row : rows) {
        const std::string value = row.value.toText();
        const std::string footprint(trimBlanks(row.decal.toText()));
        for (const std::string& d : row.designators) {
            const std::string designator(trimBlanks(d));
            if (designator.empty())
                continue;
            const auto known = byDesignator.find(designator);
            const DesignPart* part = known == byDesignator.end() ? nullptr : known->second;
            const auto onBoard = placed.find(designator);
            std::string virtualWhy = onBoard != placed.end()
                                         ? onBoard->second->virtualWhy
                                         : virtualByPattern(designator, options.virtualPatterns);
            const bool first = counted.insert(designator).second;
            if (first)
                ++plan.parts;
            if (!virtualWhy.empty()) {
                if (first)
                    addReason(plan.virtualParts, virtualWhy, designator);
                if (!options.includeVirtual)
                    continue;
            }
            // A designator the design does not know is no part of it: the checks name it, and no
            // "NC" of a sheet keeps it from them.
            const Fitting fitting = design && !part ? Fitting{} : fittingOf(part, value, options.fit);
            if (first && !fitting.warning.empty())
                plan.warnings.push_back(fitting.warning);
            if (first && fitting.fitted)
                ++plan.fitted;
            else if (first)
                addReason(plan.notFitted, fitting.reason, designator);
            const std::string comment = commentOf(part, value, footprint);
            const auto [it, added] = index.try_emplace({comment, footprint, fitting.fitted}, lines.size());
            if (added)
                lines.push_back({comment, footprint, {}, fitting.fitted, {}});
            Line& line = lines[it->second];
            line.designators.push_back(designator);
            if (part)
                line.parts.push_back(part);
        }
    }
    for (Line& l : lines)
        std::sort(l.designators.begin(), l.designators.end(),
                  [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    std::stable_partition(lines.begin(), lines.end(), [](const Line& l) { return l.fitted; });
    plan.lines = std::move(lines);
    for (const Placement& p : plan.placements)
        if (!p.fitting.warning.empty() && !counted.contains(p.part->designator))
            plan.warnings.push_back(p.fitting.warning);
    return plan;
}

} // namespace tw::assembly
