/*
 * Sorts the parts of a work table into classes and, within a class, into groups of equal value and
 * decal. PendingParts reads the table once; each take removes the parts it matches from that list,
 * so the first of two classes that fit a part gets it. Groups keep the order of their first parts,
 * and their position counted from 1 is the number that the dictionary and groupTable give them.
 */
#include "bom/grouping.h"

#include "common/dictionary.h"
#include "common/number_text.h"
#include "common/utf8.h"
#include "common/wildcard.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tw::bom {

double quantityOf(const Value& v) {
    if (v.isNumber())
        return v.number();
    if (v.isText())
        return leadingNumber(v.text());
    return 0;
}

// Rows without a designator are not pending, and a table too narrow for the designator column
// gives no parts. Row numbers are kept, so take must be given a table with the same rows.
PendingParts::PendingParts(const Table& work) {
    if (work.cols() < kDesignatorCol)
        return;
    m_parts.reserve(work.rows());
    for (std::size_t r = 1; r <= work.rows(); ++r) {
        const std::string designator = work(r, kDesignatorCol).toText();
        if (!designator.empty())
            m_parts.push_back({r, upperCase(designator)});
    }
}

std::set<std::string> PendingParts::digitPrefixes() const {
    std::set<std::string> out;
    for (const Part& p : m_parts) {
        // "2U5" gives "2"; "U5" has no digits in front and "123" nothing after them, so neither
        // gives a prefix.
        const std::size_t n = p.upper.find_first_not_of("0123456789");
        if (n > 0 && n != std::string::npos)
            out.insert(p.upper.substr(0, n));
    }
    return out;
}

ClassParts PendingParts::take(Table& work, const std::vector<std::string>& patterns, Dictionary& keys) {
    ClassParts out;
    // The keys describe one class at a time, so they are emptied even when there are no patterns.
    keys.removeAll();
    if (patterns.empty())
        return out;
    auto matches = [&patterns](const std::string& upper) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&upper](const std::string& p) { return wildcardMatch(upper, p); });
    };
    std::map<std::pair<std::string, std::string>, std::size_t> index; // value and decal to group
    std::vector<Part> kept;
    kept.reserve(m_parts.size());
    for (Part& part : m_parts) {
        if (!matches(part.upper)) {
            kept.push_back(std::move(part));
            continue;
        }
        const std::size_t r = part.row;
        const std::string value = work(r, kValueCol).toText();
        const std::string decal = work(r, kDecalCol).toText();
        const std::string designator = work(r, kDesignatorCol).toText();
        const double qty = quantityOf(work(r, kQtyCol));
        // Fields compared apart: a "|" inside a value ("10K|1%") must not meet another group's
        // decal. The dictionary keeps the joined text, naming the first group that has it.
        const auto [at, added] = index.try_emplace({value, decal}, out.groups.size());
        if (added) {
            out.groups.push_back({value, decal, qty, designator});
            // Different groups can share a joined text: "A|B" with "C" and "A" with "B|C" both
            // give "A|B|C". They stay two groups, and the key keeps the number of the first.
            Value& number = keys.item(value + "|" + decal);
            if (number.isEmpty())
                number = Value(out.groups.size());
        } else {
            Group& g = out.groups[at->second];
            g.designators += ',';
            g.designators += designator;
            g.quantity += qty;
        }
        out.quantity += qty;
        // The emptied designator marks the part as taken in the table itself, so a PendingParts
        // built from it later leaves the row out.
        work(r, kDesignatorCol) = Value(std::string());
    }
    m_parts = std::move(kept);
    return out;
}

Table groupTable(const std::vector<Group>& groups) {
    Table t(5, groups.size());
    for (std::size_t g = 1; g <= groups.size(); ++g) {
        const Group& x = groups[g - 1];
        t(1, g) = Value(g);
        t(2, g) = Value(x.value);
        t(3, g) = Value(x.decal);
        t(4, g) = Value(x.quantity);
        t(5, g) = Value(x.designators);
    }
    return t;
}

} // namespace tw::bom
