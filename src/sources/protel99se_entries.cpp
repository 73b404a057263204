#include "sources/protel99se_entries.h"

#include "common/blanks.h"
#include "common/errors.h"
#include "common/text_lines.h"
#include "sources/reader_run.h"

#include <algorithm>

namespace tw {

std::vector<Protel99seEntry> protel99seEntries(const TextLines& lines) {
    std::vector<Protel99seEntry> out;
    std::size_t i = 0;
    while (i < lines.size() && lines.text(i) != "(") {
        if (lines.text(i) != "[") {
            ++i;
            continue;
        }
        // The entry ends at its "]"; a "[" or "(" before one means this entry was cut short.
        std::size_t end = i + 1;
        while (end < lines.size() && lines.text(end) != "]" && lines.text(end) != "[" &&
               lines.text(end) != "(")
            ++end;
        const bool closed = end < lines.size() && lines.text(end) == "]";
        out.push_back({i, end, closed});
        i = closed ? end + 1 : end;
    }
    return out;
}

std::vector<Protel99seEntry> requireProtel99seEntries(const TextLines& lines) {
    std::vector<Protel99seEntry> entries = protel99seEntries(lines);
    if (std::none_of(entries.begin(), entries.end(), [&](const Protel99seEntry& e) {
            return e.designator() && !isBlankLine(lines.text(*e.designator()));
        }))
        throw Error(noComponentsFound(lines.path, "a Protel 99se netlist"));
    return entries;
}

} // namespace tw
