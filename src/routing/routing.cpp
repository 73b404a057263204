#include "routing/routing.h"

#include "bom/bom_build.h"
#include "command/context.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "compare/compare.h"
#include "format/format_bom.h"
#include "hosts/dialogs.h"
#include "hosts/pads/design_records.h"
#include "routing/command_guard.h"
#include "sources/readers.h"
#include "tools/add_value.h"
#include "tools/align.h"
#include "tools/find.h"
#include "tools/modify.h"
#include "tools/pads_protel.h"
#include "tools/rename.h"

namespace tw {
namespace {

using question::kDesign;
using question::kNetlist;

constexpr Route kRoutes[] = {
    {Button::CreateBom, "Logic", Match::Exact, &Logic, &转换, kDesign},
    {Button::CreateBom, "Layout", Match::Exact, &Layout, &转换, kDesign},
    {Button::CreateBom, "Protel99se", Match::Exact, &Protel99se, &转换, kNetlist},
    {Button::CreateBom, "Altium Designer", Match::Exact, &Protel99se, &转换, kNetlist},
    {Button::CreateBom, "Allegro.dll", Match::Exact, &Allegro, &转换, kNetlist},
    {Button::CreateBom, "Mentor.dll", Match::Exact, &Mentor, &转换, kNetlist},
    {Button::CreateBom, "Pcad.dll", Match::Exact, &PCAD, &转换, kNetlist},
    {Button::CreateBom, "Pads2k.dll", Match::Exact, &pads2k, &转换, kNetlist},
    {Button::CreateBom, "Protel2.dll", Match::Exact, &Protel, &转换, kNetlist},
    // Format BOM of an existing BOM (the empty or untouched software box), or Layout's board BOM.
    {Button::FormatBom, "", Match::Exact, &FormatBOM},
    {Button::FormatBom, kInitialSoftwareText, Match::Exact, &FormatBOM},
    {Button::FormatBom, "Layout", Match::Exact, &LayoutFormatBOM},
    {Button::Rename, "Logic", Match::Exact, &Rename},
    {Button::Compare, "Layout", Match::Exact, &CompareLayout},
    {Button::Compare, "Logic", Match::Exact, &CompareLogic},
    {Button::Compare, "Protel99se", Match::Exact, &CompareProtel99se, nullptr, kNetlist},
    // An empty text is contained in every software text.
    {Button::AddValue, "", Match::Contains, &Command2},
    {Button::Modify, "", Match::Contains, &Command3},
    {Button::PadsProtel, "", Match::Contains, &Command4, nullptr, kNetlist},
    {Button::Align, "", Match::Contains, &AlignLabels}, // checks for "Layout" itself
    {Button::Find, "", Match::Contains, &FindPart},
};

// What a button says when no row takes the software box's text.
struct Refusal {
    Button button;
    const char* message;
};

constexpr Refusal kRefusals[] = {
    {Button::CreateBom, QT_TRANSLATE_NOOP("tw", "请选择对应软件")},
    {Button::FormatBom,
     QT_TRANSLATE_NOOP(
         "tw", "如果是格式化现有BOM,选择软件栏则为空白项!!!\n如果是输出Layout的特殊BOM,请选择Layout软件!!!")},
    {Button::Rename, QT_TRANSLATE_NOOP("tw", "请选择Logic软件!!!")},
    {Button::Compare, QT_TRANSLATE_NOOP("tw", "请选择对应软件!!!")},
};

bool matches(const Route& r, const std::string& software) {
    return r.match == Match::Exact ? software == r.software : software.find(r.software) != std::string::npos;
}

Status runRoute(Context& ctx, const Route& r) {
    if (!r.then)
        return guarded(ctx, r.button, r.routine);
    ctx.readerBook = nullptr;
    const Status s = guarded(ctx, r.button, r.routine);
    // The next step works on the routine's own workbook only; none made, nothing to do.
    if (s != Status::Done || !ctx.readerBook)
        return s == Status::Done ? Status::Stopped : s;
    for (const pads::DesignKind kind : {pads::DesignKind::Board, pads::DesignKind::Schematic})
        closeReadDesign(ctx, kind);
    return guarded(ctx, r.button, r.then);
}

Status route(Context& ctx, Button button) {
    if (const Route* r = routeFor(button, ctx.software))
        return runRoute(ctx, *r);
    for (const Refusal& r : kRefusals)
        if (r.button == button) {
            ctx.dialogs.notify(r.message);
            return Status::Stopped;
        }
    // Every button has a row for any text or a refusal; nothing else is reached.
    return Status::Stopped;
}

} // namespace

std::span<const Route> routes() {
    return kRoutes;
}

const Route* routeFor(Button button, const std::string& software) {
    for (const Route& r : kRoutes)
        if (r.button == button && matches(r, software))
            return &r;
    return nullptr;
}

std::string_view buttonName(Button button) {
    switch (button) {
    case Button::CreateBom:
        return "Create BOM";
    case Button::AddValue:
        return "Add Value";
    case Button::Modify:
        return "Modify";
    case Button::PadsProtel:
        return "PADS-Protel";
    case Button::FormatBom:
        return "Format BOM";
    case Button::Compare:
        return "Compare";
    case Button::Rename:
        return "Rename";
    case Button::Align:
        return "Align";
    case Button::Find:
        return "Find";
    }
    return "";
}

Status guarded(Context& ctx, Button button, Routine routine) {
    return guardedCall(ctx, buttonName(button), [&] { routine(ctx); });
}

const std::vector<std::string>& softwareList() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> out{""};
        for (const Route& r : kRoutes)
            if (r.button == Button::CreateBom)
                out.emplace_back(r.software);
        return out;
    }();
    return items;
}

Status press(Context& ctx, Button button) {
    ctx.changes.clear();
    ctx.netlistSaved.clear();
    const Status s = route(ctx, button);
    // The part a command visited belongs to a design the user may close before the next one.
    ctx.state.CurComp = nullptr;
    return s;
}

} // namespace tw
