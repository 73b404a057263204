// OrCAD PADS 2000 .asc netlists: "R1 RES 0603,10K" part lines after the "*PART*" heading, up to
// the next section heading. Other writers of the PADS-PCB format group the parts between blank
// lines (FreePCB) or indent every part line (KiCad); FreePCB, DxDesigner and PADS Logic write PADS's
// own "REF PARTTYPE@DECAL" (FreePCB puts the value before the "@": "R3 2.2k@0805").

#include "command/context.h"
#include "common/blanks.h"
#include "common/shown_text.h"
#include "common/text_lines.h"
#include "sources/file_kind.h"
#include "sources/line_fields.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

#include <algorithm>
#include <optional>

namespace tw {
namespace {

// "REF PARTTYPE@DECAL": after the designator, the text before the last "@" is the comment, spaces
// and commas included ("C5 10,0x400V@CAP_RAD", "LOGO1 Bitmap 310x49@LOGO"), the rest the footprint.
// None when the text after the designator holds no "@".
std::optional<RawComponent> partTypeAtDecal(std::string_view line) {
    const std::size_t blank = line.find_first_of(kBlanks);
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = trimBlanks(line.substr(blank));
    const std::size_t at = rest.rfind('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    return RawComponent{std::string(line.substr(0, blank)), std::string(trimBlanks(rest.substr(at + 1))),
                        std::string(trimTrailingBlanks(rest.substr(0, at)))};
}

} // namespace

ReadResult readPads2kNetlist(const TextLines& lines) {
    ReadResult r;
    // Every writer heads the file ("*PADS-PCB*", "*PADS2000*", "!PADS-POWERPCB-V3.0-MILS!"): the
    // first lines of a file of another format could read as parts.
    bool padsHeading = kindByHeading(lines) == FileKind::PadsNetlist;
    for (std::size_t i = 0; i < lines.size() && !padsHeading; ++i)
        padsHeading = trimBlanks(lines.text(i)).starts_with("*PA");
    if (!padsHeading)
        return r;
    std::size_t partHeading = 0;
    while (partHeading < lines.size() && !contains(lines.text(partHeading), "*PART*"))
        ++partHeading;
    // Without the heading there is no part list to look through: the lines from the first are read
    // up to the first blank one.
    const bool headed = partHeading < lines.size();
    for (std::size_t i = headed ? partHeading + 1 : 0; i < lines.size(); ++i) {
        const std::string_view text = lines.text(i);
        const std::string_view line = text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
        if (line.empty() && headed)
            continue;
        if (line.empty())
            break;
        if (contains(line, "*PA"))
            continue;
        // A section heading such as "*NET*" or "*END*" ends the parts: no designator begins with
        // "*", and the net lines after it are not parts.
        if (line.front() == '*')
            break;
        if (auto part = partTypeAtDecal(line))
            r.parts.push_back(std::move(*part));
        else
            r.parts.push_back(refFootprintValue(line, textAfterFirstComma,
                                                "part lines without a comma, value left empty", r.warnings));
    }
    return r;
}

void pads2k(Context& ctx) {
    runFileReader(ctx, {QT_TRANSLATE_NOOP("tw", "请选择Orcad产生的pads格式的asc文件"),
                        "Files,*.asc,所有文件(*.*),*.*", readPads2kNetlist, "an OrCAD PADS 2000 netlist",
                        FileKind::PadsNetlist});
}

} // namespace tw
