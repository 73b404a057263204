#include "command/context.h"
#include "command/file_filters.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "common/text_lines.h"
#include "compare/compare.h"
#include "compare/compare_sheet.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"
#include "layouts/design_parts.h"
#include "sources/protel99se_entries.h"

namespace tw {
namespace {

using namespace compare;

// The two PADS sources differ only in the application; the decal member of each kind (Decal,
// PCBDecal) is what designParts gives.
pads::Document& designToCompare(Context& ctx, pads::DesignKind kind) {
    if (!ctx.pads)
        throw Error(QT_TRANSLATE_NOOP("tw", "PADS没有运行,请先打开要对比的设计!!!"));
    if (pads::Document* doc = pads::runningDesign(ctx.pads, kind))
        return *doc;
    const pads::PadsApp& app = kind == pads::DesignKind::Board ? ctx.pads->layout : ctx.pads->logic;
    throw Error(fillIn(app.running() ? shown::kNoOpenDesign : shown::kDesignNotRunning, {app.name()}));
}

std::vector<BlockRow> designRows(Context& ctx, pads::Document& doc) {
    std::vector<BlockRow> rows;
    rows.reserve(doc.componentCount());
    ctx.state.CurRow = 1;
    for (const DesignPart& part : designParts(doc)) {
        ctx.state.CurComp = part.component;
        rows.push_back({part.designator, part.decal, part.value.value_or("")});
        ++ctx.state.CurRow;
    }
    return rows;
}

void comparePads(Context& ctx, pads::DesignKind kind) {
    sheet::Workbook& book = compareWorkbook(ctx);
    pads::Document& doc = designToCompare(ctx, kind);
    sheet::Worksheet& ws = prepareCompareSheet(book);
    ctx.state.PartCount = Value(doc.componentCount());
    if (doc.componentCount() == 0)
        throw Error(doc.name() + "\n  No Components !!!");
    warnOfDamagedLines(ctx, doc);
    writeBlocks(ctx, book, ws, designRows(ctx, doc));
    finishSources(ctx, ws);
}

std::string lineOf(const TextLines& lines, std::optional<std::size_t> line) {
    return line ? std::string(lines.text(*line)) : std::string();
}

// Designator, footprint and comment of every component entry, wherever the entries stand.
std::vector<BlockRow> netlistRows(const TextLines& lines) {
    const std::vector<Protel99seEntry> entries = requireProtel99seEntries(lines);
    std::vector<BlockRow> rows;
    rows.reserve(entries.size());
    for (const Protel99seEntry& e : entries)
        rows.push_back(
            {lineOf(lines, e.designator()), lineOf(lines, e.footprint()), lineOf(lines, e.comment())});
    return rows;
}

} // namespace

void CompareLayout(Context& ctx) {
    comparePads(ctx, pads::DesignKind::Board);
}

void CompareLogic(Context& ctx) {
    comparePads(ctx, pads::DesignKind::Schematic);
}

void CompareProtel99se(Context& ctx) {
    sheet::Workbook& book = compareWorkbook(ctx);
    sheet::Worksheet& ws = prepareCompareSheet(book);
    const auto path = ctx.dialogs.openFile(question::kNetlist, kNetlistFilter,
                                           "请选择Protel99se或者Altium Designer的net文件");
    if (!path)
        throw Cancelled();
    {
        // The lines go before the blocks are written, the rows before the comparison reads the
        // sheet: each is needed only up to there.
        const std::vector<BlockRow> design = netlistRows(readTextLines(*path, ctx.textEncoding));
        writeBlocks(ctx, book, ws, design);
    }
    finishSources(ctx, ws);
}

} // namespace tw
