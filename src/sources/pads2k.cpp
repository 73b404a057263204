// OrCAD PADS 2000 .asc netlists: "R1 RES 0603,10K" part lines after the "*PART*" heading, up to
// the first blank line.

#include "command/context.h"
#include "common/text_file.h"
#include "sources/line_fields.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

#include <algorithm>

namespace tw {

ReadResult readPads2kNetlist(const TextFile& file) {
    const auto& lines = file.lines;
    const auto partHeading = std::find_if(lines.begin(), lines.end(),
                                          [](const TextLine& l) { return contains(l.text, "*PART*"); });
    // Writers put headings and a blank line before "*PART*", and may put one after it too.
    const bool headed = partHeading != lines.end();
    auto it = headed ? partHeading + 1 : lines.begin();
    if (headed)
        it = std::find_if(it, lines.end(), [](const TextLine& l) { return !l.text.empty(); });

    ReadResult r;
    for (; it != lines.end(); ++it) {
        const std::string_view line = it->text;
        if (line.empty())
            break;
        if (contains(line, "*PA"))
            continue;
        // A section heading such as "*NET*" or "*END*" ends the parts too, blank line or not:
        // no designator begins with "*", and the net lines after it are not parts.
        if (line.front() == '*')
            break;
        r.parts.push_back(refFootprintValue(line, textAfterFirstComma,
                                            "part lines without a comma, value left empty", r.warnings));
    }
    return r;
}

void pads2k(Context& ctx) {
    runFileReader(ctx,
                  {"请选择Orcad产生的pads格式的asc文件", "Files,*.asc,所有文件(*.*),*.*", readPads2kNetlist});
}

} // namespace tw
