// OrCAD Mentor EE component files (.CMP): "R1 RES 0603,10K" lines after "# " headings, up to the
// first blank line.

#include "app/context.h"
#include "common/text_file.h"
#include "sources/line_fields.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

namespace tw {

ReadResult readMentorComponents(const TextFile& file) {
    ReadResult r;
    for (const auto& l : file.lines) {
        const std::string_view line = trimBlanks(l.text);
        if (line.empty())
            break;
        if (contains(line, "# ") || contains(line, "#\t"))
            continue;
        // Without a comma the footprint is the last field and there is no value, as if the
        // comma stood at the end; else the value would repeat the designator.
        const bool hasComma = contains(line, ",");
        const std::string fields = std::string(line) + (hasComma ? "" : ",");
        RawComponent p{std::string(textBeforeFirstSpace(fields)),
                       std::string(textFromLastSpaceToFirstComma(fields)),
                       std::string(textAfterLastComma(fields))};
        if (!hasComma)
            r.warnings.push_back("component lines without a comma, value left empty");
        if (p.designator.empty())
            r.warnings.push_back("components without a designator");
        r.parts.push_back(std::move(p));
    }
    return r;
}

void Mentor(Context& ctx) {
    runFileReader(ctx, {"请选择由Orcad产生的Mentor EE格式CMP文件", "Files,*.CMP,所有文件(*.*),*.*",
                        readMentorComponents});
}

} // namespace tw
