#include "tools/find.h"

#include "command/context.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/shown_text.h"
#include "hosts/pads/pads_hosts.h"

#include <cmath>
#include <functional>

namespace tw {
namespace {

enum class Hosts { Layout, Logic, Both, Neither };

constexpr const char* kNoSoftwareChosen = "选择软件"; // the box's text at start

Hosts chosenHosts(const std::string& software) {
    if (software.find("Layout") != std::string::npos)
        return Hosts::Layout;
    if (software.find("Logic") != std::string::npos)
        return Hosts::Logic;
    if (software == kNoSoftwareChosen || software.empty())
        return Hosts::Both;
    return Hosts::Neither;
}

} // namespace

bool findSearchesPads(const std::string& software) {
    return chosenHosts(software) != Hosts::Neither;
}

namespace {

// A failing host call is passed over and the search goes on.
void attempt(const std::function<void()>& call) {
    try {
        call();
    } catch (const HostError&) {
    }
}

void deselectLast(Context& ctx, pads::Document& doc) {
    if (pads::Component* last = doc.find(ctx.state.LastFoundPart))
        last->setSelected(false);
}

// Steps shared by the Layout search and the both-hosts search: select, zoom, show the part's side.
void searchBoard(Context& ctx, pads::Document& doc, const std::string& d, bool refresh) {
    deselectLast(ctx, doc);
    ctx.state.MirrorAnswer = Value(d);
    std::optional<int> layer;
    if (pads::Component* part = doc.find(d)) {
        ctx.state.CurComp = part;
        part->setSelected(true);
        layer = part->layer();
    }
    doc.setExtentsToSelection();
    if (refresh)
        doc.refresh();
    // A designator the design lacks reads no layer: the view shows the bottom side.
    if (layer)
        attempt([&] { doc.setActiveLayer(*layer); });
    // The sides are copper layer 1 and the last copper layer, whatever the board names them.
    const bool top = layer == 1;
    const std::string topName = doc.layerName(1);
    const std::string bottomName = doc.layerName(doc.bottomLayer());
    attempt([&] { doc.setLayerVisible(top ? bottomName : topName, false); });
    attempt([&] { doc.setLayerVisible(top ? topName : bottomName, true); });
}

void searchSchematic(Context& ctx, pads::Document& doc, const std::string& d) {
    if (pads::Component* part = doc.find(d)) {
        ctx.state.CurComp = part;
        part->setSelected(true);
        part->activateFirstGateSheet();
    }
    doc.setExtentsToSheet();
}

void remember(Context& ctx, const std::string& d) {
    ctx.state.LastFoundPart = d;
    ctx.findText.clear();
}

void layoutSearch(Context& ctx, const std::string& d) {
    pads::Document* doc = runningDesign(ctx.pads, pads::DesignKind::Board);
    if (!doc)
        throw Error(QT_TRANSLATE_NOOP("tw", "请打开Layout软件"));
    searchBoard(ctx, *doc, d, true);
    remember(ctx, d);
}

void logicSearch(Context& ctx, const std::string& d) {
    pads::Document* doc = runningDesign(ctx.pads, pads::DesignKind::Schematic);
    if (!doc)
        throw Error(QT_TRANSLATE_NOOP("tw", "请打开Logic软件"));
    deselectLast(ctx, *doc);
    ctx.state.MirrorAnswer = Value(d);
    if (d.empty())
        throw Error(QT_TRANSLATE_NOOP("tw", "没有对应元件可以选择"));
    searchSchematic(ctx, *doc, d);
    remember(ctx, d);
}

// Both hosts, silently: a host that does not run is passed over.
void bothSearch(Context& ctx, const std::string& d) {
    pads::Document* board = runningDesign(ctx.pads, pads::DesignKind::Board);
    pads::Document* schematic = runningDesign(ctx.pads, pads::DesignKind::Schematic);
    if (board)
        searchBoard(ctx, *board, d, false);
    if (schematic) {
        deselectLast(ctx, *schematic);
        searchSchematic(ctx, *schematic, d);
    }
    // The last search is remembered whichever host ran, so the next one deselects it on the board too.
    if (board || schematic)
        remember(ctx, d);
}

// At most three decimals, as the placement reports give positions: a BASIC board's 150499696
// units are 3949.992 mils, not 3949.99199475066.
std::string coordinate(double v) {
    const double rounded = std::round(v * 1000) / 1000;
    return formatNumber(rounded == 0 ? 0 : rounded);
}

std::string position(double x, double y) {
    return coordinate(x) + ", " + coordinate(y);
}

} // namespace

void FindPart(Context& ctx) {
    const std::string d = ctx.findText;
    switch (chosenHosts(ctx.software)) {
    case Hosts::Layout:
        return layoutSearch(ctx, d);
    case Hosts::Logic:
        return logicSearch(ctx, d);
    case Hosts::Both:
        return bothSearch(ctx, d);
    case Hosts::Neither:
        return;
    }
}

std::vector<std::string> findSummary(Context& ctx) {
    std::vector<std::string> out;
    const std::string& d = ctx.state.LastFoundPart;
    if (pads::Document* doc = runningDesign(ctx.pads, pads::DesignKind::Board)) {
        if (const pads::Component* p = doc->find(d); p && p->selected())
            out.push_back("PADS Layout: " + d + " on the " + (p->layer() == 1 ? "top" : "bottom") +
                          " side at " + position(p->positionX(), p->positionY()));
        else
            out.push_back("PADS Layout: no part \"" + d + "\" found");
        out.push_back("active layer: " + std::to_string(doc->activeLayer()) + " " +
                      doc->layerName(doc->activeLayer()));
        std::string visible;
        for (const int side : {1, doc->bottomLayer()})
            if (const std::string name = doc->layerName(side); doc->layerVisible(name))
                visible += (visible.empty() ? "" : ", ") + name;
        out.push_back("visible layers: " + (visible.empty() ? std::string("none") : visible));
    }
    if (pads::Document* doc = runningDesign(ctx.pads, pads::DesignKind::Schematic)) {
        if (const pads::Component* p = doc->find(d); p && p->selected())
            out.push_back("PADS Logic: " + d + " on sheet " + std::to_string(doc->activeSheet()) + " " +
                          doc->sheetName(doc->activeSheet()));
        else
            out.push_back("PADS Logic: no part \"" + d + "\" found");
    }
    return out;
}

} // namespace tw
