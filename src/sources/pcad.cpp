// OrCAD PCAD netlists: every line holding "{I" is a component, "{I 0603,10K.PRT R1" or, in the
// writer's default form, "{I 14DIP300.PRT U1".

#include "command/context.h"
#include "command/file_filters.h"
#include "common/shown_text.h"
#include "common/text_lines.h"
#include "sources/line_fields.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

namespace tw {

ReadResult readPcadNetlist(const TextLines& lines) {
    ReadResult r;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Fields count from the marker: PCAD files indent their nested entries.
        const std::string_view line = trimTrailingBlanks(textFrom(lines.text(i), "{I"));
        if (line.empty())
            continue;
        // The part name ends at its extension's dot, so a value such as "4.7K" stays whole.
        const std::string_view name = textBeforeLastDot(textBetweenFirstAndLastSpace(line));
        const bool hasComma = contains(line, ",");
        RawComponent p{std::string(textAfterLastSpace(line)), "", ""};
        if (hasComma) {
            p.footprint = textFromFirstSpaceToFirstComma(line);
            if (contains(name, ","))
                p.comment = textAfterFirstComma(name);
        } else {
            p.footprint = name;
        }
        if (p.designator.empty())
            r.warnings.push_back("components without a designator");
        r.parts.push_back(std::move(p));
    }
    return r;
}

void PCAD(Context& ctx) {
    runFileReader(ctx, {QT_TRANSLATE_NOOP("tw", "请选择由Orcad产生的PCAD格式net文件"), kNetlistFilter,
                        readPcadNetlist, "an OrCAD PCAD netlist", FileKind::PcadNetlist});
}

} // namespace tw
