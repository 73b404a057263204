#pragma once
// What the catalogue's tests share: parts as one line each, a catalogue made from a CSV text.

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_file.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace tw::test {

// "P-100 | Capacitor | 0.1uF | 0603 | ... | LCSC=C1591": every field, then the attributes.
inline std::string partLine(const catalogue::Part& p) {
    std::string out;
    for (const auto& f : catalogue::fieldNames())
        out += (out.empty() ? "" : " | ") + catalogue::fieldOf(p, f.field);
    for (const auto& [name, value] : p.attributes)
        out += " | " + name + "=" + value;
    return out;
}

inline std::vector<std::string> partLines(const std::vector<catalogue::Part>& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.push_back(partLine(p));
    return out;
}

inline std::vector<std::string> partNumbers(const std::vector<catalogue::Part>& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.push_back(p.partNumber);
    return out;
}

// The parts of a CSV text written into dir.
inline std::vector<catalogue::Part> csvParts(ScratchDir& dir, const std::string& name,
                                             const std::string& text, const std::string& map = {}) {
    return catalogue::readCatalogueFile({dir.write(name, text), map, {}, {}});
}

} // namespace tw::test
