#include "export/assembly_csv.h"

#include "common/blanks.h"
#include "common/errors.h"
#include "common/natural_order.h"
#include "common/number_text.h"
#include "common/utf8.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"
#include "sources/placement_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace tw::assembly {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

bool notPlaced(std::string_view value, const std::vector<std::string>& dnpValues) {
    const std::string_view v = trimBlanks(value);
    return sameNoCase(v, "NC") || std::any_of(dnpValues.begin(), dnpValues.end(), [&](const std::string& d) {
               return sameNoCase(v, trimBlanks(d));
           });
}

struct Alias {
    std::string_view name;
    Field field;
};
constexpr Alias kAliases[] = {
    {"Comment", Field::Comment},        {"Value", Field::Comment},     {"Designator", Field::Designator},
    {"Designators", Field::Designator}, {"RefDes", Field::Designator}, {"Reference", Field::Designator},
    {"Footprint", Field::Footprint},    {"Decal", Field::Footprint},   {"PartDecal", Field::Footprint},
    {"Package", Field::Footprint},      {"Quantity", Field::Quantity}, {"Qty", Field::Quantity},
};

std::string joinedDesignators(const Group& g) {
    std::string out;
    for (const auto& d : g.designators)
        out += (out.empty() ? "" : ",") + d;
    return out;
}

std::string attributeOf(const Group& g, const std::string& name,
                        const std::unordered_map<std::string, const DesignPart*>& byDesignator) {
    std::vector<std::string> seen;
    for (const auto& d : g.designators) {
        const auto it = byDesignator.find(d);
        if (it == byDesignator.end())
            continue;
        auto v = it->second->attribute(name);
        if (!v)
            v = it->second->attribute(name + " #1");
        if (v && !v->empty() && std::find(seen.begin(), seen.end(), *v) == seen.end())
            seen.push_back(*v);
    }
    std::string out;
    for (const auto& v : seen)
        out += (out.empty() ? "" : ", ") + v;
    return out;
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i)
        out += (i ? "," : "") + csvField(fields[i]);
    out += kLineEnd;
    return out;
}

// Format(x, "0.000") of a design length, as the placement report writes it, then in millimetres.
std::string millimetres(double designLength, double mmPerUnit) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, designLength, std::chars_format::fixed, 3);
    double mm = parsePlainDecimal(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))).value_or(0) *
                mmPerUnit;
    if (std::fabs(mm) < 0.0005)
        mm = 0; // no "-0.000mm"
    r = std::to_chars(buf, buf + sizeof buf, mm, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr) + "mm";
}

} // namespace

std::vector<Group> assemblyGroups(const std::vector<BomSheetRow>& rows,
                                  const std::vector<std::string>& dnpValues) {
    std::vector<Group> groups;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    for (const BomSheetRow& row : rows) {
        std::vector<std::string> designators;
        for (const auto& d : row.designators)
            if (const std::string_view t = trimBlanks(d); !t.empty())
                designators.emplace_back(t);
        if (designators.empty())
            continue;
        const std::string value = row.value.toText(), decal = row.decal.toText();
        const auto [it, added] = index.try_emplace({value, decal}, groups.size());
        if (added)
            groups.push_back({value, decal, {}, notPlaced(value, dnpValues)});
        auto& target = groups[it->second].designators;
        target.insert(target.end(), designators.begin(), designators.end());
    }
    for (Group& g : groups) {
        std::sort(g.designators.begin(), g.designators.end(),
                  [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    }
    std::stable_partition(groups.begin(), groups.end(), [](const Group& g) { return !g.dnp; });
    return groups;
}

std::vector<Column> parseColumns(std::string_view list) {
    std::vector<Column> columns;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string name(trimBlanks(list.substr(from, comma - from)));
        if (name.empty())
            throw Error("--columns \"" + std::string(list) + "\": a column has no name");
        Column c{name, Field::Attribute};
        for (const Alias& a : kAliases)
            if (sameNoCase(name, a.name))
                c.field = a.field;
        const bool repeated = std::any_of(columns.begin(), columns.end(),
                                          [&](const Column& o) { return sameNoCase(o.title, name); });
        if (repeated)
            throw Error("--columns \"" + std::string(list) + "\": the column \"" + name +
                        "\" is given twice");
        columns.push_back(std::move(c));
        if (comma >= list.size())
            return columns;
        from = comma + 1;
    }
}

std::string commentOf(const Group& g) {
    if (!g.dnp)
        return g.value;
    return sameNoCase(trimBlanks(g.value), "NC") ? "DNP" : "DNP " + g.value;
}

std::string bomCsv(const std::vector<Group>& groups, const std::vector<Column>& columns,
                   const std::vector<DesignPart>* board) {
    std::unordered_map<std::string, const DesignPart*> byDesignator;
    if (board)
        for (const DesignPart& p : *board)
            byDesignator.emplace(p.designator, &p);
    std::string out(kByteOrderMark);
    std::vector<std::string> fields;
    for (const Column& c : columns)
        fields.push_back(c.title);
    out += csvLine(fields);
    for (const Group& g : groups) {
        fields.clear();
        for (const Column& c : columns) {
            switch (c.field) {
            case Field::Comment:
                fields.push_back(commentOf(g));
                break;
            case Field::Designator:
                fields.push_back(joinedDesignators(g));
                break;
            case Field::Footprint:
                fields.push_back(g.decal);
                break;
            case Field::Quantity:
                fields.push_back(std::to_string(g.designators.size()));
                break;
            case Field::Attribute: {
                std::string text = attributeOf(g, c.title, byDesignator);
                for (const auto& [name, fromCatalogue] : g.catalogue)
                    if (text.empty() && sameNoCase(name, c.title))
                        text = fromCatalogue;
                fields.push_back(std::move(text));
                break;
            }
            }
        }
        out += csvLine(fields);
    }
    return out;
}

std::vector<const DesignPart*> fittedParts(const std::vector<DesignPart>& board,
                                           const std::vector<Group>& groups) {
    std::unordered_set<std::string> skipped;
    for (const Group& g : groups)
        if (g.dnp)
            skipped.insert(g.designators.begin(), g.designators.end());
    std::vector<const DesignPart*> out;
    for (const DesignPart& p : board)
        if (!skipped.contains(p.designator))
            out.push_back(&p);
    return out;
}

std::string placementCsv(const std::vector<const DesignPart*>& parts, double mmPerUnit) {
    std::string out(kByteOrderMark);
    out += csvLine({"Designator", "Mid X", "Mid Y", "Layer", "Rotation"});
    for (const DesignPart* p : parts)
        out += csvLine({p->designator, millimetres(p->x, mmPerUnit), millimetres(p->y, mmPerUnit),
                        p->layerNumber == 1 ? "Top" : "Bottom", formatNumber(p->orientation)});
    return out;
}

std::string csvField(std::string_view raw) {
    const std::string text = spreadsheetText(raw);
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace tw::assembly
