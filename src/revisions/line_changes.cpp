#include "revisions/line_changes.h"

#include <unordered_map>

namespace tw::revisions {
namespace {

struct Merged {
    std::string className, value, decal;
    double quantity = 0;
    std::vector<std::string> designators;
};

std::string keyOf(const std::string& value, const std::string& decal) {
    // A unit separator: no value or decal text of a sheet holds it.
    return value + '\x1f' + decal;
}

// The lines of one side, one per value and decal, in the order each first comes.
std::vector<Merged> merged(const Revision& r, std::unordered_map<std::string, std::size_t>& index) {
    std::vector<Merged> out;
    index.reserve(r.lines.size());
    for (const RevisionLine& l : r.lines) {
        auto [it, fresh] = index.try_emplace(keyOf(l.value, l.decal), out.size());
        if (fresh)
            out.push_back({l.className, l.value, l.decal, 0, {}});
        Merged& m = out[it->second];
        m.quantity += l.quantity;
        m.designators.insert(m.designators.end(), l.designators.begin(), l.designators.end());
    }
    return out;
}

// The designators of `from` that `minus` lacks, each as often as it lacks it.
std::vector<std::string> without(const std::vector<std::string>& from,
                                 const std::vector<std::string>& minus) {
    std::unordered_map<std::string_view, std::size_t> count;
    count.reserve(minus.size());
    for (const std::string& d : minus)
        ++count[d];
    std::vector<std::string> out;
    for (const std::string& d : from) {
        const auto it = count.find(d);
        if (it != count.end() && it->second > 0)
            --it->second;
        else
            out.push_back(d);
    }
    return out;
}

} // namespace

std::string_view kindText(LineKind kind) {
    switch (kind) {
    case LineKind::Same:
        return "";
    case LineKind::New:
        return "new";
    case LineKind::Gone:
        return "gone";
    case LineKind::Changed:
        return "changed";
    }
    return "";
}

std::string joinedDesignators(const std::vector<std::string>& designators) {
    std::string out;
    for (const std::string& d : designators)
        out += (out.empty() ? "" : ",") + d;
    return out;
}

LineDiff compareLines(const Revision& oldSide, const Revision& newSide) {
    std::unordered_map<std::string, std::size_t> oldIndex, newIndex;
    std::vector<Merged> olds = merged(oldSide, oldIndex);
    std::vector<Merged> news = merged(newSide, newIndex);
    LineDiff out;
    out.lines.reserve(news.size() + olds.size());
    for (Merged& n : news) {
        const auto it = oldIndex.find(keyOf(n.value, n.decal));
        LineChange c{LineKind::New,
                     std::move(n.className),
                     std::move(n.value),
                     std::move(n.decal),
                     0,
                     n.quantity,
                     {},
                     {}};
        if (it == oldIndex.end()) {
            c.designatorsIn = std::move(n.designators);
            ++out.added;
        } else {
            const Merged& o = olds[it->second];
            c.oldQuantity = o.quantity;
            c.designatorsIn = without(n.designators, o.designators);
            c.designatorsOut = without(o.designators, n.designators);
            const bool changed =
                c.oldQuantity != c.newQuantity || !c.designatorsIn.empty() || !c.designatorsOut.empty();
            c.kind = changed ? LineKind::Changed : LineKind::Same;
            out.changed += changed ? 1 : 0;
        }
        out.lines.push_back(std::move(c));
    }
    for (Merged& o : olds) {
        if (newIndex.count(keyOf(o.value, o.decal)))
            continue;
        out.lines.push_back({LineKind::Gone,
                             std::move(o.className),
                             std::move(o.value),
                             std::move(o.decal),
                             o.quantity,
                             0,
                             {},
                             std::move(o.designators)});
        ++out.gone;
    }
    return out;
}

} // namespace tw::revisions
