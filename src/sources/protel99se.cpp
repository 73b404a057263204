// Protel 99se / Altium Designer netlists: a component is a block opened by a line "[" whose next
// three lines are designator, footprint and comment.

#include "command/context.h"
#include "command/file_filters.h"
#include "common/shown_text.h"
#include "common/text_lines.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

namespace tw {

ReadResult readProtel99seNetlist(const TextLines& lines) {
    ReadResult r;
    std::size_t i = 0;
    while (i < lines.size()) {
        if (lines.text(i) != "[") {
            ++i;
            continue;
        }
        auto field = [&](std::size_t k) {
            return i + k < lines.size() ? std::string(lines.text(i + k)) : std::string();
        };
        if (i + 3 >= lines.size())
            r.warnings.push_back("component blocks cut short by the end of the file");
        r.parts.push_back({field(1), field(2), field(3)});
        i += 4;
    }
    return r;
}

void Protel99se(Context& ctx) {
    const bool altium = ctx.software == "Altium Designer";
    runFileReader(ctx, {fillIn(shown::kChooseNetlist, {ctx.software}), kNetlistFilter, readProtel99seNetlist,
                        altium ? "an Altium Designer netlist" : "a Protel 99se netlist"});
}

} // namespace tw
