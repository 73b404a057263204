#include "export/assembly_design.h"

#include "command/context.h"
#include "common/blanks.h"
#include "hosts/pads/document.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"
#include "layouts/component_columns.h"

namespace tw::assembly {

DesignTexts listReportTexts(const sheet::Worksheet& list, const std::string& from) {
    using namespace component_column;
    DesignTexts out;
    out.from = from;
    // A PADS reader titles its designator column "RefDes", a netlist reader "Designator".
    const bool pads = trimBlanks(list.value(1, kDesignator).toText()) == kPadsTitles[kDesignator - 1];
    const std::size_t last = list.lastFilledRow(kDesignator);
    for (std::size_t row = 2; row <= last; ++row) {
        DesignPart p;
        p.designator = std::string(trimBlanks(list.value(row, kDesignator).toText()));
        if (p.designator.empty())
            continue;
        const std::string value = list.value(row, kValue).toText();
        p.decal = list.value(row, kDecal).toText();
        if (pads && trimBlanks(value) == "NC")
            ++out.ncTakenAsFilledIn;
        else if (!trimBlanks(value).empty())
            p.value = value;
        if (pads)
            if (const std::string m = list.value(row, kManufacturer).toText(); !m.empty())
                p.attributes.emplace_back(std::string(kPadsTitles[kManufacturer - 1]), m);
        out.parts.push_back(std::move(p));
    }
    return out;
}

DesignTexts designTexts(Context& ctx, sheet::Workbook& book) {
    if (pads::Document* schematic = pads::runningDesign(ctx.pads, pads::DesignKind::Schematic))
        return {designParts(*schematic), schematic->name(), 0};
    if (const sheet::Worksheet* list = book.findSheet("List Report"))
        return listReportTexts(*list, book.name() + ", sheet \"List Report\"");
    return {{}, book.name(), 0};
}

} // namespace tw::assembly
