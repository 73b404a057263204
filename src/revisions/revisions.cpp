#include "revisions/revisions.h"

#include "common/number_text.h"

#include <algorithm>

namespace tw::revisions {
namespace {

std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A field of a tab-separated line: a tab or line end inside it would make two of one.
std::string field(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

std::string tabbed(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& f : fields)
        out += (out.empty() ? "" : "\t") + field(f);
    return out;
}

} // namespace

bool Diff::differ() const {
    const bool partChanged = std::any_of(parts.changes.begin(), parts.changes.end(), [](const PartChange& c) {
        return c.kind != PartChangeKind::Repeated;
    });
    return partChanged || lines.added || lines.gone || lines.changed;
}

Diff diffRevisions(Context& ctx, const DiffJob& job) {
    ReadSession session{job.readerFor, job.notation, job.prefixAnswer};
    Revision oldSide = readRevision(ctx, job.oldSide, session);
    Revision newSide = readRevision(ctx, job.newSide, session);
    Diff diff{job.oldSide.file,
              job.newSide.file,
              compareParts(oldSide, newSide, job.moveToleranceMils),
              compareLines(oldSide, newSide),
              job.build,
              std::move(oldSide.notes)};
    diff.notes.insert(diff.notes.end(), newSide.notes.begin(), newSide.notes.end());
    return diff;
}

std::string summary(const Diff& diff) {
    const PartCounts& c = diff.parts.counts;
    return std::to_string(c.added) + " added, " + std::to_string(c.removed) + " removed, " +
           std::to_string(c.changed) + " changed, " + std::to_string(c.replaced) + " replaced; " +
           count(diff.lines.added, "line new", "lines new") + ", " +
           count(diff.lines.gone, "line gone", "lines gone");
}

std::vector<std::string> tabSeparatedLines(const Diff& diff) {
    std::vector<std::string> out;
    for (const PartChange& c : diff.parts.changes)
        out.push_back(tabbed({std::string(kindText(c.kind)), c.designator, c.oldValue, c.oldDecal, c.newValue,
                              c.newDecal, c.details}));
    for (const LineChange& l : diff.lines.lines) {
        if (l.kind == LineKind::Same)
            continue;
        std::vector<std::string> fields = {"line " + std::string(kindText(l.kind)),
                                           l.value,
                                           l.decal,
                                           formatNumber(l.oldQuantity),
                                           formatNumber(l.newQuantity),
                                           formatNumber(l.difference()),
                                           joinedDesignators(l.designatorsIn),
                                           joinedDesignators(l.designatorsOut)};
        if (diff.build) {
            const double delta = static_cast<double>(*diff.build) * l.difference();
            fields.push_back(delta > 0 ? formatNumber(delta) : "");
            fields.push_back(delta < 0 ? formatNumber(-delta) : "");
        }
        out.push_back(tabbed(fields));
    }
    return out;
}

} // namespace tw::revisions
