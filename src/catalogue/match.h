#pragma once
// A BOM's lines matched against the catalogue by value, decal and, where the catalogue gives one,
// class; a part number the design's parts already carry wins over the catalogue's, and one that
// disagrees with it is flagged.

#include "catalogue/part.h"
#include "common/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
struct BomSheetRow;
struct DesignPart;
} // namespace tw

namespace tw::catalogue {

class Catalogue;

// A part line of a BOM Report with the class row above it.
struct BomLine {
    std::size_t row = 0; // on the sheet
    Value number, quantity;
    std::string value, decal, className;
    std::string designatorText;
    std::vector<std::string> designators;
};

// The lines of a BOM Report's rows: the rows with designators, up to "Total:".
std::vector<BomLine> bomLines(const std::vector<BomSheetRow>& rows);

enum class Outcome {
    Matched,        // one part of the catalogue, or the design's own among several
    NoMatch,        // none
    SeveralMatches, // more than one, and nothing to choose by
    FromDesign,     // the design's part number, which the catalogue lacks and matches nothing against
    Disagrees,      // the design's part number where the catalogue matches another part, or knows
                    // that one as another value or decal; or the line's parts carry different ones
};

// The texts the "Purchasing" sheet writes: "matched", "no match", "several matches", ...
std::string_view outcomeText(Outcome o);

struct LineMatch {
    Outcome outcome = Outcome::NoMatch;
    std::string partNumber;          // the line's part number; empty where undecided
    std::optional<Part> part;        // the catalogue's part of that number, when it has one
    std::vector<std::string> others; // the catalogue's matches the line did not take
    std::string note;                // what a person needs to decide
};

// Where design part numbers come from: the design's parts and the attribute names that hold them.
struct DesignNumbers {
    const std::vector<DesignPart>* parts = nullptr;
    std::vector<std::string> attributes; // compared without case
};

// "Part Number" and the names it usually goes by in PADS designs.
std::vector<std::string> defaultPartNumberAttributes();

// A match for each line, in its order: the candidates looked up in one read of the catalogue.
std::vector<LineMatch> matchLines(Catalogue& catalogue, const std::vector<BomLine>& lines,
                                  const DesignNumbers& design = {});

} // namespace tw::catalogue
