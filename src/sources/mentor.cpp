// OrCAD Mentor EE component files (.CMP): "R1 RES 0603,10K" lines after "# " headings, up to the
// first blank line.

#include "command/context.h"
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
        r.parts.push_back(refFootprintValue(line, textAfterLastComma,
                                            "component lines without a comma, value left empty", r.warnings));
    }
    return r;
}

void Mentor(Context& ctx) {
    runFileReader(ctx, {"请选择由Orcad产生的Mentor EE格式CMP文件", "Files,*.CMP,所有文件(*.*),*.*",
                        readMentorComponents});
}

} // namespace tw
