// OrCAD Protel2 netlists: a heading, then "[" ... "]" blocks in which each keyword line is
// followed by its value, up to the net section at the first line "(". Blocks are found by their
// keywords, since the number of fields per block is a setting of the writer.

#include "command/context.h"
#include "command/file_filters.h"
#include "common/shown_text.h"
#include "common/text_lines.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

#include <optional>

namespace tw {
namespace {

struct Block {
    std::optional<std::string> designator;
    std::optional<std::string> footprint;
    std::optional<std::string> value;
};

std::optional<std::string>* fieldOf(Block& b, std::string_view keyword) {
    if (keyword == "DESIGNATOR")
        return &b.designator;
    if (keyword == "FOOTPRINT")
        return &b.footprint;
    if (keyword == "PARTTYPE")
        return &b.value;
    return nullptr;
}

void addBlock(ReadResult& r, const Block& b) {
    if (!b.designator) {
        r.warnings.push_back("component blocks without a \"DESIGNATOR\" line skipped");
        return;
    }
    if (!b.footprint)
        r.warnings.push_back("components without a \"FOOTPRINT\" line, footprint left empty");
    if (!b.value)
        r.warnings.push_back("components without a \"PARTTYPE\" line, value left empty");
    r.parts.push_back({*b.designator, b.footprint.value_or(""), b.value.value_or("")});
}

} // namespace

ReadResult readProtel2Netlist(const TextLines& lines) {
    std::size_t counted = 0;
    while (counted < lines.size() && lines.text(counted) != "(")
        ++counted;

    ReadResult r;
    std::optional<Block> block;
    for (std::size_t i = 0; i < counted; ++i) {
        const std::string_view text = lines.text(i);
        if (text == "[" || text == "]") {
            if (block && text == "[")
                r.warnings.push_back("component blocks without their closing \"]\"");
            if (block)
                addBlock(r, *block);
            block.reset();
            if (text == "[")
                block.emplace();
            continue;
        }
        if (!block)
            continue;
        auto* field = fieldOf(*block, text);
        if (!field || *field)
            continue;
        const bool hasValue = i + 1 < counted && lines.text(i + 1) != "]" && lines.text(i + 1) != "[";
        *field = hasValue ? std::string(lines.text(i + 1)) : std::string();
        if (hasValue)
            ++i;
    }
    if (block) {
        r.warnings.push_back("component blocks without their closing \"]\"");
        addBlock(r, *block);
    }
    // The text format covers the parts' rows (textFormatRows 0): sized by the file's lines it
    // ran past the sheet's last row for about 18,000 parts, and made the workbook a million
    // formatted rows.
    return r;
}

void Protel(Context& ctx) {
    runFileReader(ctx, {QT_TRANSLATE_NOOP("tw", "请选择由Orcad产生的Protel2格式net文件"), kNetlistFilter,
                        readProtel2Netlist, "an OrCAD Protel2 netlist", FileKind::Protel2Netlist});
}

} // namespace tw
