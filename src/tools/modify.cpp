#include "tools/modify.h"

#include "command/context.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/bom_sheet.h"
#include "layouts/compare_layout.h"
#include "layouts/component_columns.h"
#include "tools/modify_write.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw {
namespace {

enum class Target { Layout, Logic, Netlist };
enum class Source { ListReport, BomReport, Compare };

// The word may stand anywhere in the software text, but the sheet name must match whole. A text
// holding both Layout and Logic therefore takes the Layout row, which comes first for each sheet.
struct ModifyCase {
    std::string_view word;  // looked for in the software text
    std::string_view sheet; // the active sheet's whole name
    Source source;
    Target target;
};

// Tried in order; the first that fits is carried out.
constexpr ModifyCase kCases[] = {
    {"Layout", "List Report", Source::ListReport, Target::Layout},
    {"Logic", "List Report", Source::ListReport, Target::Logic},
    {"Layout", "BOM Report", Source::BomReport, Target::Layout},
    {"Logic", "BOM Report", Source::BomReport, Target::Logic},
    {"Protel99se", "BOM Report", Source::BomReport, Target::Netlist},
    {"Layout", "Compare", Source::Compare, Target::Layout},
    {"Logic", "Compare", Source::Compare, Target::Logic},
    {"Protel99se", "Compare", Source::Compare, Target::Netlist},
};

// One BOM entry: the parts it names and the value they should hold.
struct Entry {
    // Exactly one for a List Report or Compare row; a BOM Report row can name several that share
    // the value.
    std::vector<std::string> designators;
    std::string value;
};

std::vector<Entry> listReportEntries(const sheet::Worksheet& ws) {
    std::vector<Entry> out;
    using namespace component_column;
    const ShownCells cells(ws);
    // Data starts in row 2, and the number column decides where it ends: a row further down with
    // only a designator is not read.
    for (std::size_t r = 2; r <= ws.lastFilledRow(kNumber); ++r)
        out.push_back({{cells.value(r, kDesignator).toText()}, cells.value(r, kManufacturer).toText()});
    return out;
}

std::vector<Entry> bomReportEntries(const sheet::Worksheet& ws) {
    std::vector<Entry> out;
    for (const BomSheetRow& row : readBomSheet(ws, BomSheetEnd::LastFilledInA))
        out.push_back({row.designators, row.value.toText()});
    return out;
}

// Only rows where the comparison placed a design part beside its BOM row carry a BOM value for
// it; a design-only or repeated part appended there has empty or foreign BOM cells.
std::vector<Entry> compareEntries(const sheet::Worksheet& ws) {
    std::vector<Entry> out;
    using namespace compare;
    const std::size_t designColumn = kDesignColumn + kDesignatorField;
    const ShownCells cells(ws);
    for (std::size_t r = kFirstRow; r <= ws.lastFilledRow(designColumn); ++r) {
        // A row with R5 in both blocks yields R5 with the BOM value; R5 beside an empty cell or
        // beside C2 is skipped.
        const std::string design = cells.value(r, designColumn).toText();
        if (design.empty() || cells.value(r, kBomColumn + kDesignatorField).toText() != design)
            continue;
        out.push_back({{design}, cells.value(r, kBomColumn + kValueField).toText()});
    }
    return out;
}

std::vector<Entry> readEntries(sheet::Worksheet& ws, Source source, ToolState& state) {
    // List Report A:H and BOM Report A:E by the last filled A; the Compare sheet's two blocks by
    // the last design designator.
    const bool fromCompare = source == Source::Compare;
    const std::size_t keyColumn = fromCompare ? compare::kDesignColumn : component_column::kNumber;
    const std::size_t last = ws.lastFilledRow(keyColumn);
    const std::size_t first = fromCompare ? compare::kBomColumn : component_column::kNumber;
    const std::size_t lastColumn = source == Source::BomReport ? component_column::kDesignator
                                   : fromCompare               ? compare::kLastColumn
                                                               : component_column::kBomColumns;
    // With nothing below row 1 the table is left empty, as a range from row 2 to row 1 would make
    // no sense.
    state.BomTable = last >= 2 ? Value(ws.range(2, first, last, lastColumn).values()) : Value();
    switch (source) {
    case Source::ListReport:
        return listReportEntries(ws);
    case Source::BomReport:
        return bomReportEntries(ws);
    case Source::Compare:
        return compareEntries(ws);
    }
    return {};
}

void modifyDesign(Context& ctx, const std::vector<Entry>& entries, Target target, std::string_view attr) {
    pads::Document* doc = pads::runningDesign(
        ctx.pads, target == Target::Layout ? pads::DesignKind::Board : pads::DesignKind::Schematic);
    if (!doc)
        throw Error(kModifyNoCase);
    long long count = 0;
    Refusals refused;
    for (const Entry& e : entries)
        for (const std::string& d : e.designators) {
            pads::Component* part = d.empty() ? nullptr : doc->find(d);
            if (!part)
                continue;
            const auto current = part->attribute(attr);
            if (current && *current == e.value)
                continue;
            if (const auto why = attributeRefusal(e.value, doc->encoding())) {
                refused.add(d, e.value, *why);
                continue;
            }
            replaceAttribute(*part, attr, e.value, ctx.changes);
            ++count;
        }
    refused.tell(ctx);
    const char* what = target == Target::Layout ? shown::kLayoutModifiedParts : shown::kLogicModifiedParts;
    ctx.dialogs.notify(fillIn(what, {std::to_string(count)}));
}

void modifyNetlist(Context& ctx, const std::vector<Entry>& entries) {
    Netlist net = Netlist::read(askNetlistPath(ctx), ctx.textEncoding);
    // No table of the lines outlives the command: the file written is what the user sees.
    ctx.state.PartArray = Value();
    long long count = 0;
    Refusals refused;
    for (const Entry& e : entries)
        for (const std::string& d : e.designators) {
            const auto named = net.entriesNamed(d);
            if (d.empty() || named.empty())
                continue;
            // The first entry of that designator whose comment differs takes the value.
            bool commented = false;
            for (std::size_t i : named) {
                const auto comment = net.comment(i);
                commented = commented || comment;
                if (!comment || net.lines.text(*comment) == e.value)
                    continue;
                if (const auto why = commentRefusal(e.value, net.lines.encoding())) {
                    refused.add(d, e.value, *why);
                } else {
                    net.lines.setText({*comment}, e.value);
                    ++count;
                }
                break;
            }
            if (!commented)
                refused.addNoComment(d);
        }
    saveNetlist(ctx, std::move(net));
    refused.tell(ctx);
    ctx.dialogs.notify(fillIn(shown::kModifiedParts, {std::to_string(count)}));
}

} // namespace

void Command3(Context& ctx) {
    // The workbook is asked for only when Excel runs, and it must be tested here because it is
    // dereferenced below.
    if (!ctx.excel.running() || !ctx.excel.activeWorkbook())
        throw Error(kModifyNoCase);
    ctx.state.XlApp = &ctx.excel;
    sheet::Worksheet& ws = ctx.excel.activeWorkbook()->activeSheet();
    for (const ModifyCase& c : kCases) {
        if (ctx.software.find(c.word) == std::string::npos || ws.name() != c.sheet)
            continue;
        const std::vector<Entry> entries = readEntries(ws, c.source, ctx.state);
        if (c.target == Target::Netlist)
            return modifyNetlist(ctx, entries);
        // The List Report's entries hold its manufacturer column, so they go into a different
        // attribute from those of the other two sheets.
        return modifyDesign(ctx, entries, c.target,
                            c.source == Source::ListReport ? "Manufacturer #1" : "Value");
    }
    throw Error(kModifyNoCase);
}

} // namespace tw
