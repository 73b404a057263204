#include "export/assembly_csv.h"

#include "common/number_text.h"
#include "common/utf8.h"
#include "layouts/design_parts.h"
#include "sources/placement_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace tw::assembly {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string fixed(double v, int decimals) {
    const double unit = std::pow(10.0, -decimals) / 2;
    if (std::fabs(v) < unit)
        v = 0; // no "-0.000"
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

std::string degreesText(double d, int decimals) {
    if (decimals >= 0) {
        std::string t = fixed(d, decimals);
        // 359.9996 at three decimals is a whole turn.
        if (parsePlainDecimal(t).value_or(0) >= 360)
            t = fixed(0, decimals);
        return t;
    }
    double r = std::round(d * 1e6) / 1e6;
    if (r >= 360)
        r = 0;
    return formatNumber(r == 0 ? 0 : r);
}

std::string caseOf(const std::string& designator, const Profile& p) {
    return p.upperCaseDesignators ? upperCase(designator) : designator;
}

std::string line(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += separator;
        out += csvField(fields[i], separator);
    }
    out += kLineEnd;
    return out;
}

std::string heading(const FileForm& form, const std::vector<Column>& columns) {
    std::string out(form.byteOrderMark ? kByteOrderMark : "");
    std::vector<std::string> titles;
    for (const Column& c : columns)
        titles.push_back(c.title);
    return out + line(titles, form.separator);
}

// The first of the column's names the part has; nothing when it has none.
std::optional<std::string> attributeOf(const DesignPart& p, const Column& c) {
    for (const std::string& name : c.attributes)
        if (auto v = p.attribute(name))
            return v;
    return std::nullopt;
}

// The distinct non-empty texts of the parts, in their order, joined by ", ".
template <class F> std::string distinct(const std::vector<const DesignPart*>& parts, F textOf) {
    std::vector<std::string> seen;
    for (const DesignPart* p : parts) {
        std::optional<std::string> v = textOf(*p);
        if (v && !v->empty() && std::find(seen.begin(), seen.end(), *v) == seen.end())
            seen.push_back(*v);
    }
    std::string out;
    for (const auto& v : seen)
        out += (out.empty() ? "" : ", ") + v;
    return out;
}

// The texts more gives the column for the designators, distinct, in their order.
std::string moreOf(const std::vector<std::string>& designators, const Column& c, const ColumnTexts* more) {
    if (!more)
        return {};
    std::vector<std::string> seen;
    for (const auto& d : designators) {
        const auto it = more->find(d);
        if (it == more->end())
            continue;
        for (const auto& [name, text] : it->second) {
            const bool named =
                upperCase(name) == upperCase(c.title) ||
                std::any_of(c.attributes.begin(), c.attributes.end(),
                            [&name = name](const std::string& a) { return upperCase(a) == upperCase(name); });
            if (named && !text.empty() && std::find(seen.begin(), seen.end(), text) == seen.end()) {
                seen.push_back(text);
                break;
            }
        }
    }
    std::string out;
    for (const auto& v : seen)
        out += (out.empty() ? "" : ", ") + v;
    return out;
}

std::string joined(const std::vector<std::string>& designators) {
    std::string out;
    for (const auto& d : designators)
        out += (out.empty() ? "" : ",") + d;
    return out;
}

} // namespace

std::vector<BomFileLine> bomFileLines(const Plan& plan, const Profile& profile, const FitRules& rules) {
    std::vector<BomFileLine> out;
    const std::size_t limit = profile.longLines == LongLines::Split ? profile.designatorsPerLine : 0;
    for (const Line& l : plan.lines) {
        if (!l.fitted && profile.bom.notFitted == NotFitted::LeaveOut)
            continue;
        const std::string comment = l.fitted ? l.comment : notFittedComment(l.comment, rules);
        std::vector<std::string> designators;
        for (const auto& d : l.designators)
            designators.push_back(caseOf(d, profile));
        if (limit == 0 || designators.size() <= limit) {
            out.push_back({&l, comment, std::move(designators)});
            continue;
        }
        for (std::size_t from = 0; from < designators.size(); from += limit) {
            const auto end =
                designators.begin() + static_cast<std::ptrdiff_t>(std::min(from + limit, designators.size()));
            out.push_back({&l, comment, {designators.begin() + static_cast<std::ptrdiff_t>(from), end}});
        }
    }
    return out;
}

double houseRotation(const Placement& p, const Profile& profile) {
    double r = p.rotation;
    if (p.bottom) {
        switch (profile.bottomRotation) {
        case BottomRotation::SeenFromBelow:
            break;
        case BottomRotation::SeenFromAbove:
            r = 360 - r;
            break;
        case BottomRotation::SeenFromAboveFlippedVertically:
            r = 180 - r;
            break;
        }
    }
    r = std::fmod(r, 360.0);
    return r < 0 ? r + 360 : r;
}

std::string lengthText(double designLength, double mmPerUnit, const Profile& profile) {
    return fixed(inProfileUnit(designLength, mmPerUnit, profile), profile.decimals) + profile.unitSuffix;
}

std::vector<PlacementRow> placementRows(const Plan& plan, const Profile& profile, bool includeVirtual,
                                        double mmPerUnit) {
    std::unordered_map<std::string, const Line*> lineOf;
    for (const Line& l : plan.lines)
        for (const auto& d : l.designators)
            lineOf.emplace(d, &l);
    std::vector<PlacementRow> out;
    for (const Placement& p : plan.placements) {
        if (p.mount == Mount::Virtual && !includeVirtual)
            continue;
        const bool fitted = p.fitting.fitted;
        if (!fitted && profile.placement.notFitted == NotFitted::LeaveOut)
            continue;
        PlacementRow r;
        r.placement = &p;
        r.designator = caseOf(p.part->designator, profile);
        r.fitted = fitted;
        const auto l = lineOf.find(p.part->designator);
        if (l != lineOf.end()) {
            r.comment = l->second->comment;
            r.footprint = l->second->footprint;
        } else {
            // On the board, in no BOM line: the checks stop before such a row is written.
            r.comment = p.part->value.value_or(p.part->partType);
            r.footprint = p.part->decal;
        }
        const double x = p.bottom && profile.negateBottomX ? -p.x : p.x;
        r.x = lengthText(x, mmPerUnit, profile);
        r.y = lengthText(p.y, mmPerUnit, profile);
        r.side = p.bottom ? profile.bottom : profile.top;
        r.rotation = degreesText(houseRotation(p, profile), profile.rotationDecimals);
        out.push_back(std::move(r));
    }
    return out;
}

std::string bomCsv(const std::vector<BomFileLine>& lines, const Profile& profile,
                   const std::vector<Column>& columns, const ColumnTexts* more) {
    std::string out = heading(profile.bom, columns);
    std::vector<std::string> fields;
    for (const BomFileLine& fl : lines) {
        const Line& l = *fl.line;
        fields.clear();
        for (const Column& c : columns) {
            switch (c.source) {
            case Source::Comment:
                fields.push_back(fl.comment);
                break;
            case Source::PartType:
                fields.push_back(
                    distinct(l.parts, [](const DesignPart& p) { return std::optional(p.partType); }));
                break;
            case Source::Designators:
                fields.push_back(joined(fl.designators));
                break;
            case Source::Footprint:
                fields.push_back(l.footprint);
                break;
            case Source::Quantity:
                fields.push_back(std::to_string(fl.designators.size()));
                break;
            case Source::Attribute: {
                std::string text = distinct(l.parts, [&](const DesignPart& p) { return attributeOf(p, c); });
                fields.push_back(text.empty() ? moreOf(l.designators, c, more) : text);
                break;
            }
            default:
                fields.emplace_back();
                break;
            }
        }
        out += line(fields, profile.bom.separator);
    }
    return out;
}

std::string placementCsv(const std::vector<PlacementRow>& rows, const Profile& profile,
                         const std::vector<Column>& columns, double mmPerUnit, const ColumnTexts* more) {
    std::string out = heading(profile.placement, columns);
    std::vector<std::string> fields;
    for (const PlacementRow& r : rows) {
        const Placement& p = *r.placement;
        fields.clear();
        for (const Column& c : columns) {
            switch (c.source) {
            case Source::Comment:
                fields.push_back(r.comment);
                break;
            case Source::PartType:
                fields.push_back(p.part->partType);
                break;
            case Source::Designator:
                fields.push_back(r.designator);
                break;
            case Source::Footprint:
                fields.push_back(r.footprint);
                break;
            case Source::Attribute: {
                std::string text = attributeOf(*p.part, c).value_or("");
                fields.push_back(text.empty() ? moreOf({p.part->designator}, c, more) : text);
                break;
            }
            case Source::X:
                fields.push_back(r.x);
                break;
            case Source::Y:
                fields.push_back(r.y);
                break;
            case Source::Side:
                fields.push_back(r.side);
                break;
            case Source::Rotation:
                fields.push_back(r.rotation);
                break;
            case Source::MountType:
                fields.push_back(p.mount == Mount::Smd       ? profile.smd
                                 : p.mount == Mount::Through ? profile.through
                                                             : profile.virtualPart);
                break;
            case Source::Populate:
                fields.push_back(r.fitted ? profile.fitted : profile.notFitted);
                break;
            case Source::SizeX:
                fields.push_back(lengthText(p.sizeX, mmPerUnit, profile));
                break;
            case Source::SizeY:
                fields.push_back(lengthText(p.sizeY, mmPerUnit, profile));
                break;
            default:
                fields.emplace_back();
                break;
            }
        }
        out += line(fields, profile.placement.separator);
    }
    return out;
}

} // namespace tw::assembly
