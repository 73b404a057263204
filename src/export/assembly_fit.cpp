#include "export/assembly_fit.h"

#include "common/blanks.h"
#include "common/utf8.h"
#include "layouts/design_parts.h"

#include <algorithm>

namespace tw::assembly {
namespace {

constexpr std::string_view kDnpValues[] = {"NC", "DNP", "DNI", "NF", "NP"};
constexpr std::string_view kFitAttributes[] = {"DNP", "Fitted", "Populate"};

// Upper case without blanks, "_", "-" and ".": "Do Not Place", "DO_NOT_PLACE" and "do-not-place" alike.
std::string folded(std::string_view text) {
    std::string out;
    for (const char c : upperCase(trimBlanks(text)))
        if (c != ' ' && c != '\t' && c != '_' && c != '-' && c != '.')
            out += c;
    return out;
}

// An attribute whose "yes" says the part is not fitted: DNP, DNI, NoPop, "Do not place", ...
bool saysNotFittedWhenYes(std::string_view name) {
    const std::string n = folded(name);
    return n.starts_with("DN") || n.starts_with("NO") || n.starts_with("DONOT") || n == "NF" || n == "NP";
}

enum class Says { Yes, No, Nothing, Neither };

Says reading(std::string_view value, bool negative) {
    const std::string v = folded(value);
    if (v.empty())
        return Says::Nothing;
    static constexpr std::string_view kYes[] = {"YES", "Y", "TRUE", "T", "1", "X", "ON"};
    static constexpr std::string_view kNo[] = {"NO", "N", "FALSE", "F", "0", "OFF"};
    // The marks themselves: "Fitted = DNP" says no, "DNP = DNP" yes.
    static constexpr std::string_view kMarks[] = {
        "NC",        "DNP",   "DNI",       "DNF",        "DNM",           "NF",      "NP", "NOPOP",
        "NOTFITTED", "NOFIT", "NOTPLACED", "DONOTPLACE", "DONOTPOPULATE", "DONOTFIT"};
    static constexpr std::string_view kFit[] = {"FITTED", "FIT", "POPULATE", "POPULATED", "PLACE", "PLACED"};
    const auto in = [&](auto& list) {
        return std::find(std::begin(list), std::end(list), v) != std::end(list);
    };
    if (in(kYes))
        return Says::Yes;
    if (in(kNo))
        return Says::No;
    if (in(kMarks))
        return negative ? Says::Yes : Says::No;
    if (in(kFit))
        return negative ? Says::No : Says::Yes;
    return Says::Neither;
}

bool sameFolded(std::string_view a, std::string_view b) {
    return upperCase(trimBlanks(a)) == upperCase(trimBlanks(b));
}

} // namespace

bool isDnpValue(std::string_view value, const FitRules& rules) {
    const auto same = [&](std::string_view mark) { return sameFolded(value, mark); };
    return std::any_of(std::begin(kDnpValues), std::end(kDnpValues), same) ||
           std::any_of(rules.dnpValues.begin(), rules.dnpValues.end(),
                       [&](const std::string& d) { return !trimBlanks(d).empty() && same(d); });
}

Fitting fittingOf(const DesignPart* design, std::string_view bomValue, const FitRules& rules) {
    Fitting out;
    if (!design) {
        if (isDnpValue(bomValue, rules))
            out = {false, "value " + std::string(trimBlanks(bomValue)) + " in the BOM", ""};
        return out;
    }
    if (design->value && isDnpValue(*design->value, rules))
        return {false, "value " + std::string(trimBlanks(*design->value)) + " in the design", ""};
    std::vector<std::string_view> names(std::begin(kFitAttributes), std::end(kFitAttributes));
    names.insert(names.end(), rules.fitAttributes.begin(), rules.fitAttributes.end());
    for (const auto& [name, value] : design->attributes) {
        if (std::none_of(names.begin(), names.end(),
                         [&name = name](std::string_view n) { return sameFolded(n, name); }))
            continue;
        const bool negative = saysNotFittedWhenYes(name);
        const Says says = reading(value, negative);
        if ((says == Says::Yes && negative) || (says == Says::No && !negative))
            return {false, "attribute " + name + " = " + std::string(trimBlanks(value)), ""};
        if (says == Says::Neither && out.warning.empty())
            out.warning = design->designator + ": attribute " + name + " = \"" + value +
                          "\" says neither yes nor no; taken as fitted";
    }
    return out;
}

} // namespace tw::assembly
