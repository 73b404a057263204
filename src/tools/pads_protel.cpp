#include "tools/pads_protel.h"

#include "command/context.h"
#include "command/host_attach.h"
#include "command/questions.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "layouts/design_parts.h"
#include "tools/modify_write.h"

#include <unordered_map>

namespace tw {
namespace {

// The running PADS Layout's board once the user confirms it, or the board the user opens.
pads::Document* convertedBoard(Context& ctx) {
    pads::PadsApp* app = ctx.pads ? &ctx.pads->layout : nullptr;
    if (app && app->running()) {
        if (!askYesNo(ctx.dialogs, question::kConfirmBoard))
            throw Cancelled();
        return app->activeDocument();
    }
    static const PadsStart start{
        "PADS Layout Files,*.pcb;*.asc,所有文件(*.*),*.*",
        QT_TRANSLATE_NOOP("tw", "请打开由PADS转换成Protel99se或者Altium Designer的pcb源文件")};
    return attachPads(ctx, app, start);
}

// Designator and "Value" (empty when absent) of every part, in the board's order.
Table boardValues(Context& ctx, pads::Document& doc) {
    const std::vector<DesignPart> parts = designParts(doc);
    Table t(parts.size(), 2);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ctx.state.CurRow = static_cast<long long>(i + 1);
        ctx.state.CurComp = parts[i].component;
        t(i + 1, 1) = Value(parts[i].designator);
        t(i + 1, 2) = Value(parts[i].value.value_or(""));
    }
    return t;
}

} // namespace

void Command4(Context& ctx) {
    attachSheetHost(ctx);
    Netlist net = Netlist::read(askNetlistPath(ctx), ctx.textEncoding);
    // No table of the lines outlives the command: the file written is what the user sees.
    ctx.state.PartArray = Value();
    pads::Document* doc = convertedBoard(ctx);
    const std::size_t parts = doc ? doc->componentCount() : 0;
    ctx.state.PartCount = Value(parts);
    if (parts == 0)
        throw Error((doc ? doc->name() : std::string()) + "\n  No Components !!!");
    ctx.state.BomTable = Value(boardValues(ctx, *doc));
    const Table& board = ctx.state.BomTable.table();

    // The first part of each designator gives its value.
    std::unordered_map<std::string, std::size_t> firstRow;
    for (std::size_t r = board.rows(); r >= 1; --r)
        firstRow[board(r, 1).text()] = r;
    Refusals refused;
    for (std::size_t e = 0; e < net.entries.size(); ++e) {
        const auto designatorLine = net.entries[e].designator();
        const auto found =
            designatorLine ? firstRow.find(std::string(net.lines.text(*designatorLine))) : firstRow.end();
        if (found == firstRow.end())
            continue;
        const std::string& designator = found->first;
        const auto comment = net.comment(e);
        if (!comment) {
            refused.addNoComment(designator);
            continue;
        }
        const std::string& value = board(found->second, 2).text();
        if (const auto why = commentRefusal(value, net.lines.encoding()))
            refused.add(designator, value, *why);
        else
            net.lines.setText({*comment}, value);
    }
    saveNetlist(ctx, std::move(net));
    refused.tell(ctx);
    ctx.dialogs.notify("Finish Netlist Check ");
}

} // namespace tw
