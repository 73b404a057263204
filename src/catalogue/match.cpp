#include "catalogue/match.h"

#include "catalogue/catalogue.h"
#include "common/blanks.h"
#include "common/utf8.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"

#include <algorithm>
#include <unordered_map>

namespace tw::catalogue {
namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

std::string shownAs(const Part& p) {
    return p.value + "/" + p.decal + (p.partClass.empty() ? "" : " (" + p.partClass + ")");
}

// The part number each designator's part carries, by the first attribute name that gives one.
std::unordered_map<std::string, std::string> designNumbers(const DesignNumbers& design) {
    std::unordered_map<std::string, std::string> out;
    if (!design.parts)
        return out;
    for (const DesignPart& p : *design.parts)
        for (const std::string& name : design.attributes)
            if (const auto v = p.attribute(name); v && !trimBlanks(*v).empty()) {
                out.emplace(p.designator, std::string(trimBlanks(*v)));
                break;
            }
    return out;
}

// The line's design part numbers, each with its designators, in their order.
std::vector<std::pair<std::string, std::vector<std::string>>>
lineNumbers(const BomLine& line, const std::unordered_map<std::string, std::string>& numbers) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const std::string& raw : line.designators) {
        const std::string d(trimBlanks(raw));
        const auto it = numbers.find(d);
        if (it == numbers.end())
            continue;
        auto at = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == it->second; });
        if (at == out.end())
            out.push_back({it->second, {d}});
        else
            at->second.push_back(d);
    }
    return out;
}

LineMatch fromCatalogue(std::vector<Part> found) {
    LineMatch m;
    if (found.empty())
        return m;
    if (found.size() == 1) {
        m.outcome = Outcome::Matched;
        m.partNumber = found.front().partNumber;
        m.part = std::move(found.front());
        return m;
    }
    m.outcome = Outcome::SeveralMatches;
    for (const Part& p : found)
        m.others.push_back(p.partNumber);
    m.note = joined(m.others);
    return m;
}

LineMatch withDesignNumber(const std::string& number, std::vector<Part> found, Catalogue& catalogue) {
    LineMatch m;
    m.partNumber = number;
    const auto own =
        std::find_if(found.begin(), found.end(), [&](const Part& p) { return p.partNumber == number; });
    for (const Part& p : found)
        if (p.partNumber != number)
            m.others.push_back(p.partNumber);
    if (own != found.end()) {
        m.outcome = Outcome::Matched;
        m.part = *own;
        if (!m.others.empty())
            m.note = "the design's part number, among " + std::to_string(found.size()) + " matches";
        return m;
    }
    m.part = catalogue.part(number);
    if (found.empty() && !m.part) {
        m.outcome = Outcome::FromDesign;
        m.note = "the design's part number; not in the catalogue";
        return m;
    }
    m.outcome = Outcome::Disagrees;
    m.note = "the design's part number " + number;
    if (m.part)
        m.note += " is " + shownAs(*m.part) + " in the catalogue";
    if (!m.others.empty())
        m.note += "; the catalogue matches " + joined(m.others);
    return m;
}

} // namespace

std::vector<BomLine> bomLines(const std::vector<BomSheetRow>& rows) {
    std::vector<BomLine> out;
    for (const auto& [className, row] : bomGroupRows(rows)) {
        if (trimBlanks(row.designatorText).empty())
            continue;
        out.push_back({row.row, row.number, row.quantity, row.value.toText(), row.decal.toText(),
                       std::string(trimBlanks(className)), row.designatorText, row.designators});
    }
    return out;
}

std::string_view outcomeText(Outcome o) {
    switch (o) {
    case Outcome::Matched:
        return "matched";
    case Outcome::NoMatch:
        return "no match";
    case Outcome::SeveralMatches:
        return "several matches";
    case Outcome::FromDesign:
        return "from the design";
    case Outcome::Disagrees:
        return "design disagrees";
    }
    return "";
}

std::vector<std::string> defaultPartNumberAttributes() {
    return {"Part Number", "PartNumber", "Part No", "P/N", "PN", "Company P/N"};
}

std::vector<LineMatch> matchLines(Catalogue& catalogue, const std::vector<BomLine>& lines,
                                  const DesignNumbers& design) {
    std::vector<MatchKey> keys;
    keys.reserve(lines.size());
    for (const BomLine& l : lines) {
        const std::string first = l.designators.empty() ? "" : std::string(trimBlanks(l.designators.front()));
        keys.push_back({std::string(trimBlanks(l.value)), std::string(trimBlanks(l.decal)),
                        upperCase(first).find('N') != std::string::npos});
    }
    std::vector<std::vector<Part>> found = catalogue.candidates(keys);
    const auto numbers = designNumbers(design);
    std::vector<LineMatch> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A part of no class fits any line; one of a class only the lines of that class.
        const std::string lineClass = classKey(lines[i].className);
        std::erase_if(found[i], [&](const Part& p) {
            const std::string k = classKey(p.partClass);
            return !k.empty() && k != lineClass;
        });
        const auto own = lineNumbers(lines[i], numbers);
        if (own.empty()) {
            out.push_back(fromCatalogue(std::move(found[i])));
            continue;
        }
        if (own.size() == 1) {
            out.push_back(withDesignNumber(own.front().first, std::move(found[i]), catalogue));
            continue;
        }
        LineMatch m;
        m.outcome = Outcome::Disagrees;
        std::string parts;
        for (const auto& [number, designators] : own)
            parts += (parts.empty() ? "" : "; ") + number + " (" + joined(designators) + ")";
        m.note = "the line's parts carry different part numbers: " + parts;
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace tw::catalogue
