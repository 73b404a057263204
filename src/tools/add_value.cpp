#include "tools/add_value.h"

#include "command/context.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "tools/modify_write.h"

#include <string>

namespace tw {
namespace {

struct Host {
    const char* source;     // the attribute copied into "Value"
    const char* notRunning; // the application is not open
    const char* done;
};

constexpr Host kLayout{"Comment", "请打开Layout软件", "PCB文档元件属性修改完毕"};
constexpr Host kLogic{"Part_Type", "请打开Logic软件", "SCH文档元件属性修改完毕"};

} // namespace

void Command2(Context& ctx) {
    const bool layout = ctx.software.find("Layout") != std::string::npos;
    if (!layout && ctx.software.find("Logic") == std::string::npos)
        throw Error(QT_TRANSLATE_NOOP("tw", "请选择Logic/Layout软件！"));
    const Host& host = layout ? kLayout : kLogic;
    pads::Document* doc =
        pads::runningDesign(ctx.pads, layout ? pads::DesignKind::Board : pads::DesignKind::Schematic);
    if (!doc)
        throw Error(host.notRunning);
    // A design that keeps no value in the source attribute would lose every value it has.
    const std::size_t parts = doc->componentCount();
    std::size_t without = 0;
    for (std::size_t i = 0; i < parts; ++i)
        if (!doc->component(i).attribute(host.source))
            ++without;
    if (parts > 0 && without == parts)
        throw Error("none of the " + std::to_string(parts) + " parts has \"" + host.source +
                    "\"; no value was changed");
    Refusals refused;
    for (std::size_t i = 0; i < doc->componentCount(); ++i) {
        pads::Component& part = doc->component(i);
        ctx.state.CurComp = &part;
        const std::string value = part.attribute(host.source).value_or("");
        if (const auto why = attributeRefusal(value, doc->encoding())) {
            refused.add(part.name(), value, *why);
            continue;
        }
        replaceAttribute(part, "Value", value, ctx.changes);
    }
    refused.tell(ctx);
    ctx.dialogs.notify(host.done);
    if (without > 0)
        ctx.dialogs.notify(
            std::to_string(without) + " of the " + std::to_string(parts) +
            (without == 1 ? " parts has no \"" : " parts have no \"") + host.source +
            (without == 1 ? "\": its \"Value\" is empty now" : "\": their \"Value\" is empty now"));
}

} // namespace tw
