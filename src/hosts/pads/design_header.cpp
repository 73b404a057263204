/*
 * Decides from a file's first line whether it is a PADS design that can be read, and extracts its
 * kind, version and units. The text between two equal marks is split at dashes and checked part by
 * part; a mismatch gives nullopt rather than an exception, leaving the error to the caller.
 */
#include "hosts/pads/design_records.h"
#include "hosts/pads/line_tokens.h"

namespace tw::pads {
namespace {

// "V10.0" gives 10.0.
double versionOf(std::string_view part) {
    // 0 stands for no version, which recogniseHeader refuses.
    if (part.empty() || (part.front() != 'V' && part.front() != 'v'))
        return 0;
    part.remove_prefix(1);
    std::size_t n = 0;
    while (n < part.size() && ((part[n] >= '0' && part[n] <= '9') || part[n] == '.'))
        ++n;
    return toNumber(part.substr(0, n)).value_or(0);
}

std::vector<std::string_view> dashParts(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t b = 0;
    // Runs one step past the end so that the last part is added too. Two dashes in a row give an
    // empty part.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '-') {
            out.push_back(s.substr(b, i - b));
            b = i + 1;
        }
    return out;
}

} // namespace

std::optional<FileHeader> recogniseHeader(std::string_view firstLine) {
    if (firstLine.size() < 3)
        return std::nullopt;
    const char mark = firstLine.front();
    if (mark != '!' && mark != '*')
        return std::nullopt;
    // The closing mark must equal the opening one. "!PADS-POWERPCB-V10.0-MILS!" gives PADS,
    // POWERPCB, V10.0 and MILS.
    const auto close = firstLine.find(mark, 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    const auto parts = dashParts(firstLine.substr(1, close - 1));
    if (parts.size() < 3 || parts[0] != "PADS")
        return std::nullopt;
    FileHeader h;
    h.version = versionOf(parts[2]);
    if (h.version <= 0)
        return std::nullopt;
    if (mark == '*') {
        if (parts[1] != "LOGIC" && parts[1] != "POWERLOGIC")
            return std::nullopt;
        // A schematic returns before the units are looked at, so it keeps the default Mils.
        h.kind = DesignKind::Schematic;
        return h;
    }
    if (parts[1] != "POWERPCB" && parts[1] != "LAYOUT")
        return std::nullopt;
    // A board must name its units, since its lengths cannot be scaled without them.
    if (parts.size() < 4)
        return std::nullopt;
    const std::string_view u = parts[3];
    if (u == "MILS")
        h.units = Units::Mils;
    else if (u == "METRIC" || u == "MM")
        h.units = Units::Metric;
    else if (u == "INCHES" || u == "INCH")
        h.units = Units::Inches;
    else if (u == "BASIC")
        h.units = Units::Basic;
    else
        return std::nullopt;
    h.kind = DesignKind::Board;
    // Labels have a font line from V2005 on; 9.x and 10.x (VX) are later releases than 2005.
    h.threeLineLabels = h.version >= 6;
    return h;
}

} // namespace tw::pads
