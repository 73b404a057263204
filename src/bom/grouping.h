#pragma once
// Grouping the parts of one class by value and decal, apart from how a sheet shows them.

#include "common/value.h"
#include "layouts/component_columns.h"

#include <set>
#include <string>
#include <vector>

namespace tw {
class Dictionary;
}

namespace tw::bom {

// WorkTable columns the grouping reads; the designator is emptied once a class takes its part.
inline constexpr std::size_t kValueCol = component_column::kValue;
inline constexpr std::size_t kDecalCol = component_column::kDecal;
inline constexpr std::size_t kQtyCol = component_column::kQuantity;
inline constexpr std::size_t kDesignatorCol = component_column::kDesignator;

struct Group {
    std::string value; // as in WorkTable, a leading apostrophe kept
    std::string decal;
    double quantity = 0;
    std::string designators; // in row order, joined by ","
};

struct ClassParts {
    double quantity = 0; // the class quantity
    std::vector<Group> groups;
};

// A quantity cell as a number: its leading numeric part, 0 when there is none.
double quantityOf(const Value& v);

// The parts of a table not yet classified, each upper-case designator worked out once, so that a
// run of classes costs one pass over the parts that remain.
class PendingParts final {
public:
    explicit PendingParts(const Table& work);

    // Takes the pending parts whose upper-case designator matches any pattern out of work (their
    // designator becomes empty text) and groups them by value and decal; keys maps the text
    // "value|decal" to group numbers.
    ClassParts take(Table& work, const std::vector<std::string>& patterns, Dictionary& keys);

    std::size_t size() const noexcept { return m_parts.size(); }
    // The runs of digits that pending designators begin with, where a non-digit follows: a
    // prefixed class can take only designators whose run is its prefix number.
    std::set<std::string> digitPrefixes() const;

private:
    struct Part {
        std::size_t row;
        std::string upper;
    };
    std::vector<Part> m_parts;
};

// GroupTable's layout: 5 rows (number, value, decal, quantity, designators), a column per group.
Table groupTable(const std::vector<Group>& groups);

} // namespace tw::bom
