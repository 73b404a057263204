// OrCAD Mentor EE component files (.CMP): "R1 RES 0603,10K" lines after "# " headings, up to the
// first blank line. A file without one line of that shape (designator, then footprint and value
// joined by a comma) is of another format: a Protel netlist's comment "1 Pin Connector" would be a
// part.

#include "command/context.h"
#include "common/shown_text.h"
#include "common/text_lines.h"
#include "sources/line_fields.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

namespace tw {

ReadResult readMentorComponents(const TextLines& lines) {
    ReadResult r;
    bool shaped = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimBlanks(lines.text(i));
        if (line.empty())
            break;
        if (contains(line, "# ") || contains(line, "#\t"))
            continue;
        shaped =
            shaped || (!textBeforeFirstSpace(line).empty() && !textFromLastSpaceToFirstComma(line).empty());
        r.parts.push_back(refFootprintValue(line, textAfterLastComma,
                                            "component lines without a comma, value left empty", r.warnings));
    }
    return shaped ? r : ReadResult{};
}

void Mentor(Context& ctx) {
    runFileReader(ctx, {QT_TRANSLATE_NOOP("tw", "请选择由Orcad产生的Mentor EE格式CMP文件"),
                        "Files,*.CMP,所有文件(*.*),*.*", readMentorComponents,
                        "an OrCAD Mentor EE component file"});
}

} // namespace tw
