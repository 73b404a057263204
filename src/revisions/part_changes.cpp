#include "revisions/part_changes.h"

#include "common/natural_order.h"
#include "common/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace tw::revisions {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// A turn smaller than this is a rounding of the file's three decimals, not a turn.
constexpr double kTurnTolerance = 0.01;

// The occurrences of each designator on one side, in order: its first and a chain to the next.
class Occurrences final {
public:
    explicit Occurrences(const std::vector<RevisionPart>& parts) : m_next(parts.size(), kNone) {
        m_byName.reserve(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            auto [it, fresh] = m_byName.try_emplace(parts[i].designator, Chain{i, i, 1});
            if (fresh)
                continue;
            m_next[it->second.last] = i;
            it->second.last = i;
            ++it->second.count;
        }
    }
    struct Chain {
        std::size_t first, last, count;
    };
    const Chain* find(std::string_view name) const {
        const auto it = m_byName.find(name);
        return it == m_byName.end() ? nullptr : &it->second;
    }
    std::size_t next(std::size_t i) const { return m_next[i]; }

private:
    std::unordered_map<std::string_view, Chain> m_byName;
    std::vector<std::size_t> m_next;
};

std::unordered_set<std::string_view> attributeNames(const Revision& r) {
    std::unordered_set<std::string_view> names;
    for (const RevisionPart& p : r.parts)
        for (const auto& kv : p.attributes)
            names.insert(kv.first);
    return names;
}

std::string_view attributeOf(const RevisionPart& p, std::string_view name) {
    for (const auto& [n, v] : p.attributes)
        if (n == name)
            return v;
    return {};
}

std::string shown(std::string_view text) {
    return text.empty() ? "(empty)" : std::string(text);
}

std::string milsText(double v) {
    return formatNumber(std::round(v * 1000) / 1000 + 0.0);
}

double turnBetween(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// "moved 25 mil: (1000, 2000) → (1025, 2000); turned 0 → 90; side Top → Bottom", or empty.
std::string moveDetails(const Placement& a, const Placement& b, double tolerance) {
    std::string out;
    auto add = [&](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    const double distance = std::hypot(b.x - a.x, b.y - a.y);
    if (distance > tolerance)
        add("moved " + milsText(distance) + " mil: (" + milsText(a.x) + ", " + milsText(a.y) + ") → (" +
            milsText(b.x) + ", " + milsText(b.y) + ")");
    if (turnBetween(a.orientation, b.orientation) > kTurnTolerance)
        add("turned " + milsText(a.orientation) + " → " + milsText(b.orientation));
    if (a.layer != b.layer)
        add("side " + a.side + " → " + b.side);
    return out;
}

struct Comparer {
    const Revision& oldSide;
    const Revision& newSide;
    double tolerance;
    std::vector<std::string_view> sharedNames;
    PartDiff out;

    PartChange row(PartChangeKind kind, const RevisionPart* o, const RevisionPart* n,
                   std::string details = {}) {
        const RevisionPart& any = o ? *o : *n;
        return {kind,
                any.designator,
                o ? o->value : std::string(),
                o ? o->decal : std::string(),
                n ? n->value : std::string(),
                n ? n->decal : std::string(),
                std::move(details)};
    }

    void pair(const RevisionPart& o, const RevisionPart& n) {
        const bool value = o.value != n.value;
        const bool decal = o.decal != n.decal;
        bool changed = false;
        if (value && decal) {
            out.changes.push_back(row(PartChangeKind::Replaced, &o, &n));
            ++out.counts.replaced;
        } else if (value || decal) {
            out.changes.push_back(row(value ? PartChangeKind::Value : PartChangeKind::Decal, &o, &n));
            changed = true;
        }
        for (std::string_view name : sharedNames) {
            const std::string_view a = attributeOf(o, name), b = attributeOf(n, name);
            if (a == b)
                continue;
            out.changes.push_back(row(PartChangeKind::Attribute, &o, &n,
                                      std::string(name) + ": " + shown(a) + " → " + shown(b)));
            changed = true;
        }
        if (o.placement && n.placement)
            if (std::string moved = moveDetails(*o.placement, *n.placement, tolerance); !moved.empty()) {
                out.changes.push_back(row(PartChangeKind::Moved, &o, &n, std::move(moved)));
                changed = true;
            }
        if (changed && !(value && decal))
            ++out.counts.changed;
    }

    void repeated(const Revision& side, const RevisionPart& p, std::size_t count, bool isOld) {
        const std::string details = std::to_string(count) + " times in " + side.file.filename().string() +
                                    (isOld ? " (old)" : " (new)");
        out.changes.push_back(
            row(PartChangeKind::Repeated, isOld ? &p : nullptr, isOld ? nullptr : &p, details));
    }
};

int kindRank(PartChangeKind k) {
    return static_cast<int>(k);
}

} // namespace

std::string_view kindText(PartChangeKind kind) {
    switch (kind) {
    case PartChangeKind::Repeated:
        return "repeated";
    case PartChangeKind::Added:
        return "added";
    case PartChangeKind::Removed:
        return "removed";
    case PartChangeKind::Replaced:
        return "replaced";
    case PartChangeKind::Value:
        return "changed value";
    case PartChangeKind::Decal:
        return "changed decal";
    case PartChangeKind::Attribute:
        return "changed attribute";
    case PartChangeKind::Moved:
        return "moved";
    }
    return "";
}

PartDiff compareParts(const Revision& oldSide, const Revision& newSide, double moveToleranceMils) {
    Comparer cmp{oldSide, newSide, moveToleranceMils, {}, {}};
    const auto oldNames = attributeNames(oldSide);
    for (std::string_view name : attributeNames(newSide))
        if (oldNames.count(name))
            cmp.sharedNames.push_back(name);
    std::sort(cmp.sharedNames.begin(), cmp.sharedNames.end());

    const Occurrences olds(oldSide.parts), news(newSide.parts);
    const auto& op = oldSide.parts;
    const auto& np = newSide.parts;
    for (std::size_t j = 0; j < np.size(); ++j) {
        const Occurrences::Chain& nc = *news.find(np[j].designator);
        if (nc.first != j)
            continue;
        const Occurrences::Chain* oc = olds.find(np[j].designator);
        if (nc.count > 1)
            cmp.repeated(newSide, np[j], nc.count, false);
        if (oc && oc->count > 1)
            cmp.repeated(oldSide, op[oc->first], oc->count, true);
        std::size_t o = oc ? oc->first : kNone;
        for (std::size_t n = j; n != kNone; n = news.next(n)) {
            if (o == kNone) {
                cmp.out.changes.push_back(cmp.row(PartChangeKind::Added, nullptr, &np[n]));
                ++cmp.out.counts.added;
                continue;
            }
            cmp.pair(op[o], np[n]);
            o = olds.next(o);
        }
        for (; o != kNone; o = olds.next(o)) {
            cmp.out.changes.push_back(cmp.row(PartChangeKind::Removed, &op[o], nullptr));
            ++cmp.out.counts.removed;
        }
    }
    for (std::size_t i = 0; i < op.size(); ++i) {
        const Occurrences::Chain& oc = *olds.find(op[i].designator);
        if (oc.first != i || news.find(op[i].designator))
            continue;
        if (oc.count > 1)
            cmp.repeated(oldSide, op[i], oc.count, true);
        for (std::size_t o = i; o != kNone; o = olds.next(o)) {
            cmp.out.changes.push_back(cmp.row(PartChangeKind::Removed, &op[o], nullptr));
            ++cmp.out.counts.removed;
        }
    }
    std::stable_sort(cmp.out.changes.begin(), cmp.out.changes.end(),
                     [](const PartChange& a, const PartChange& b) {
                         if (a.designator != b.designator)
                             return naturalLess(a.designator, b.designator);
                         return kindRank(a.kind) < kindRank(b.kind);
                     });
    return std::move(cmp.out);
}

} // namespace tw::revisions
