#include "app/routing.h"

#include "bom/bom_build.h"
#include "command/context.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "sources/readers.h"

#include <functional>

namespace tw {
namespace {

using Routine = void (*)(Context&);

struct Row {
    const char* software; // the combo text that chooses the row
    Routine routine;
};

// Whether a routine ran to its end; errors become a message, a cancel ends quietly.
Status guarded(Context& ctx, const std::function<void()>& body) {
    try {
        body();
        return Status::Done;
    } catch (const Cancelled&) {
        return Status::Cancelled;
    } catch (const Error& e) {
        ctx.dialogs.notify(e.what());
        return Status::Stopped;
    }
}

Status notBuilt(Context& ctx) {
    ctx.dialogs.notify(kNotBuilt);
    return Status::Stopped;
}

Status createBom(Context& ctx) {
    static const Row rows[] = {
        {"Logic", &Logic},           {"Layout", &Layout},
        {"Protel99se", &Protel99se}, {"Altium Designer", &Protel99se},
        {"Allegro.dll", &Allegro},   {"Mentor.dll", &Mentor},
        {"Pcad.dll", &PCAD},         {"Pads2k.dll", &pads2k},
        {"Protel2.dll", &Protel},
    };
    for (const Row& row : rows) {
        if (ctx.software != row.software)
            continue;
        ctx.readerBook = nullptr;
        const Status s = guarded(ctx, [&] { row.routine(ctx); });
        // The BOM building works on the reader's own workbook only; none made, nothing to build.
        if (s != Status::Done || !ctx.readerBook)
            return s == Status::Done ? Status::Stopped : s;
        return guarded(ctx, [&] { 转换(ctx); });
    }
    ctx.dialogs.notify("请选择对应软件");
    return Status::Stopped;
}

Status formatBom(Context& ctx) {
    if (ctx.software == kInitialSoftwareText || ctx.software.empty())
        return notBuilt(ctx);
    if (ctx.software == "Layout")
        return notBuilt(ctx);
    ctx.dialogs.notify(
        "如果是格式化现有BOM,选择软件栏则为空白项!!!\n如果是输出Layout的特殊BOM,请选择Layout软件!!!");
    return Status::Stopped;
}

Status rename(Context& ctx) {
    if (ctx.software == "Logic")
        return notBuilt(ctx);
    ctx.dialogs.notify("请选择Logic软件!!!");
    return Status::Stopped;
}

Status compare(Context& ctx) {
    if (ctx.software == "Layout" || ctx.software == "Logic" || ctx.software == "Protel99se")
        return notBuilt(ctx);
    ctx.dialogs.notify("请选择对应软件!!!");
    return Status::Stopped;
}

} // namespace

const std::vector<std::string>& softwareList() {
    static const std::vector<std::string> items = {
        "",           "Logic",    "Layout",     "Protel99se", "Altium Designer", "Allegro.dll",
        "Mentor.dll", "Pcad.dll", "Pads2k.dll", "Protel2.dll"};
    return items;
}

namespace {

Status route(Context& ctx, Button button) {
    switch (button) {
    case Button::CreateBom:
        return createBom(ctx);
    case Button::FormatBom:
        return formatBom(ctx);
    case Button::Rename:
        return rename(ctx);
    case Button::Compare:
        return compare(ctx);
    case Button::AddValue:
    case Button::Modify:
    case Button::PadsProtel:
    case Button::Align:
    case Button::Find:
        return notBuilt(ctx);
    }
    return Status::Stopped;
}

} // namespace

Status press(Context& ctx, Button button) {
    const Status s = route(ctx, button);
    // The part a command visited belongs to a design the user may close before the next one.
    ctx.state.CurComp = nullptr;
    return s;
}

} // namespace tw
