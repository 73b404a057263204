#include "export/assembly_rotations.h"

#include "common/blanks.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_lines.h"
#include "common/utf8.h"
#include "common/wildcard.h"
#include "layouts/design_parts.h"

#include <cmath>

namespace tw::assembly {
namespace {

// The fields of a CSV line, RFC 4180's quotes undone; nothing for a quote left open.
std::optional<std::vector<std::string>> csvFields(std::string_view line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                out.back() += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                out.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    if (quoted)
        return std::nullopt;
    for (std::string& f : out)
        f = std::string(trimBlanks(f));
    return out;
}

// A length in millimetres, bare or with "mm" or "mil" after it.
std::optional<double> millimetres(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty())
        return 0.0;
    double scale = 1;
    if (text.ends_with("mil"))
        text.remove_suffix(3), scale = 0.0254;
    else if (text.ends_with("mm"))
        text.remove_suffix(2);
    const auto v = parsePlainDecimal(text);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return *v * scale;
}

std::optional<double> degrees(std::string_view text) {
    const auto v = parsePlainDecimal(trimBlanks(text));
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return *v;
}

bool matches(std::string_view text, const std::string& pattern) {
    return !text.empty() && wildcardMatch(upperCase(text), upperCase(pattern));
}

} // namespace

std::vector<RotationRule> readRotationRules(const std::filesystem::path& file) {
    const TextLines f = readTextLines(file);
    const std::string name = file.filename().string();
    std::vector<RotationRule> rules;
    bool first = true;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const std::string text(f.text(i));
        const std::string_view t = trimBlanks(text);
        if (t.empty() || t.front() == '#')
            continue;
        const auto fields = csvFields(text);
        if (!fields)
            throw ParseError(name, i + 1, text, "a quote is left open");
        const bool heading = first && upperCase((*fields)[0]) == "PATTERN";
        first = false;
        if (heading)
            continue;
        if (fields->size() < 2 || fields->size() > 4)
            throw ParseError(name, i + 1, text, "a rule is pattern, rotation[, dx, dy]");
        RotationRule r{(*fields)[0], {}};
        if (r.pattern.empty())
            throw ParseError(name, i + 1, text, "the pattern is empty");
        const auto rotation = degrees((*fields)[1]);
        if (!rotation)
            throw ParseError(name, i + 1, text,
                             "the rotation \"" + (*fields)[1] + "\" is no number of degrees");
        r.correction.rotation = *rotation;
        for (std::size_t k = 2; k < fields->size(); ++k) {
            const auto mm = millimetres((*fields)[k]);
            if (!mm)
                throw ParseError(name, i + 1, text,
                                 std::string(k == 2 ? "dx" : "dy") + " \"" + (*fields)[k] +
                                     "\" is no length (millimetres, or with \"mil\" after it)");
            (k == 2 ? r.correction.dx : r.correction.dy) = *mm;
        }
        r.correction.from = name + ", line " + std::to_string(i + 1) + " (" + r.pattern + ")";
        rules.push_back(std::move(r));
    }
    return rules;
}

std::optional<Correction> correctionOf(const DesignPart& part, const std::vector<RotationRule>& rules) {
    if (const auto own = part.attribute(kRotationOffsetAttribute); own && !trimBlanks(*own).empty()) {
        const auto fields = csvFields(*own);
        const auto fault = [&] {
            return Error(part.designator + ": attribute " + kRotationOffsetAttribute + " \"" + *own +
                         "\" is no correction: degrees, then optionally dx and dy in millimetres (\"90\", "
                         "\"180, 0, 0.25\")");
        };
        if (!fields || fields->size() > 3)
            throw fault();
        Correction c;
        const auto rotation = degrees((*fields)[0]);
        if (!rotation)
            throw fault();
        c.rotation = *rotation;
        for (std::size_t k = 1; k < fields->size(); ++k) {
            const auto mm = millimetres((*fields)[k]);
            if (!mm)
                throw fault();
            (k == 1 ? c.dx : c.dy) = *mm;
        }
        c.from = std::string("attribute ") + kRotationOffsetAttribute;
        return c;
    }
    for (const RotationRule& r : rules)
        if (matches(part.decal, r.pattern) || matches(part.partType, r.pattern))
            return r.correction;
    return std::nullopt;
}

} // namespace tw::assembly
