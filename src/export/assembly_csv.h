#pragma once
// The assembly house's two files as text: the BOM, one line per group, and the placement, one
// line per fitted part. UTF-8 with a byte-order mark, lines ending in CR LF, RFC 4180 quoting, no
// field that a spreadsheet opens as a formula.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {
struct BomSheetRow;
struct DesignPart;
} // namespace tw

namespace tw::assembly {

// Parts of the same value and decal; designators sorted naturally.
struct Group {
    std::string value;
    std::string decal;
    std::vector<std::string> designators;
    bool dnp = false; // not to be placed: listed at the end, marked "DNP"
    // The catalogue's part for the group, as the columns named so take it: what an attribute
    // column holds where the design's parts give none.
    std::vector<std::pair<std::string, std::string>> catalogue = {};
};

// The groups of a BOM sheet's rows: rows with the same value and decal make one group (a board
// BOM lists a group once per side), rows without designators (class, section and total rows)
// none. Fitted groups keep the sheet's order, the not-placed ones follow. A value is not placed
// when it is "NC" or one of dnpValues, compared without case and surrounding blanks.
std::vector<Group> assemblyGroups(const std::vector<BomSheetRow>& rows,
                                  const std::vector<std::string>& dnpValues);

// What a BOM column holds. Names outside the four are attributes of the board's parts.
enum class Field { Comment, Designator, Footprint, Quantity, Attribute };
struct Column {
    std::string title; // as the user wrote it
    Field field = Field::Comment;
};

// "Comment", "Designator", "Footprint", "Quantity": what most assembly houses load.
inline constexpr std::string_view kDefaultColumns = "Comment,Designator,Footprint,Quantity";
// The columns of a comma-separated list; each known name also goes by its usual other names
// (Value, RefDes, Decal, Qty, ...). Error for an empty list or an empty or repeated name.
std::vector<Column> parseColumns(std::string_view list);

// The Comment of a group: its value, "DNP" in front when it is not placed ("DNP" alone for "NC").
std::string commentOf(const Group& g);

// The BOM file: the titles, then a line per group. An attribute column holds the attribute's
// values over the group's parts on board (the name, or the name with " #1"), distinct, in the
// group's order, joined by ", "; where they give none, the group's catalogue text of that name.
std::string bomCsv(const std::vector<Group>& groups, const std::vector<Column>& columns,
                   const std::vector<DesignPart>* board);

// The board's parts that are placed: all but the designators of the not-placed groups.
std::vector<const DesignPart*> fittedParts(const std::vector<DesignPart>& board,
                                           const std::vector<Group>& groups);

// The placement file: X and Y of each part's origin as the placement report gives them (three
// decimals of the design unit, never mirrored) in millimetres with a unit suffix, the side as
// Top or Bottom, the orientation. mmPerUnit: the design unit in millimetres.
std::string placementCsv(const std::vector<const DesignPart*>& parts, double mmPerUnit);

// One field as spreadsheetText gives it (an apostrophe before a formula, no NUL bytes), quoted
// when it holds a comma, a quote or a line end, its quotes doubled.
std::string csvField(std::string_view text);

} // namespace tw::assembly
