// Building the document from the records of its file: the parts of a board with their pins
// placed, the parts of a schematic gathered from their gates.

#include "hosts/pads/document.h"

#include "hosts/pads/line_tokens.h"
#include "hosts/pads/placement.h"

#include <algorithm>
#include <tuple>

namespace tw::pads {
namespace {

// The bottom layer: the file's layer count, or else the layer it names "Bottom", or else 2.
int bottomLayerOf(int maxLayer, const std::map<int, std::string>& layerNames) {
    if (maxLayer > 0)
        return maxLayer;
    int bottom = 2;
    for (const auto& [n, name] : layerNames)
        if (name == "Bottom")
            bottom = n;
    return bottom;
}

// The decal a part line names after its part type ("TYPE@DECAL"), or else the one of its part
// type's decals that the ALT field picks; "" when neither says.
std::string boardDecal(const std::vector<std::string_view>& t,
                       const std::map<std::string, PartTypeRecord>& partTypes) {
    const std::string_view typeField = t[1];
    if (const auto at = typeField.find('@'); at != std::string_view::npos)
        return std::string(typeField.substr(at + 1));
    const auto pt = partTypes.find(std::string(typeField));
    if (pt == partTypes.end() || pt->second.decals.empty())
        return {};
    const auto alt = static_cast<std::size_t>(std::max(0LL, toInteger(t[7]).value_or(0)));
    return pt->second.decals[std::min(alt, pt->second.decals.size() - 1)];
}

// A decal's terminals in the file's units: "M" decals of a non-BASIC file are in mm.
double terminalScale(Units fileUnits, const DecalRecord& d) {
    switch (fileUnits) {
    case Units::Basic:
        return 1.0;
    case Units::Mils:
        return d.metric ? 1 / 0.0254 : 1.0;
    case Units::Metric:
        return d.metric ? 1.0 : 0.0254;
    case Units::Inches:
        return d.metric ? 1 / 25.4 : 1 / 1000.0;
    }
    return 1.0;
}

// The terminals of the part's decal where they lie on the board, in design units.
std::vector<Pin> placedPins(const Document& doc, const Component& c, const DecalRecord& d) {
    const double scale = terminalScale(doc.units(), d);
    std::vector<Pin> pins;
    pins.reserve(d.terminals.size());
    for (const Terminal& term : d.terminals) {
        const auto [x, y] = placeOffset(term.x * scale, term.y * scale, c.mirrored(), c.orientation());
        pins.push_back({c.positionX() + doc.toDesign(x), c.positionY() + doc.toDesign(y)});
    }
    return pins;
}

// The middle of the box around the pins; the part's origin (x, y) when it has none.
std::pair<double, double> pinsCentre(const std::vector<Pin>& pins, double x, double y) {
    double minX = x, maxX = x, minY = y, maxY = y;
    if (!pins.empty()) {
        minX = maxX = pins.front().positionX;
        minY = maxY = pins.front().positionY;
    }
    for (const Pin& pin : pins) {
        minX = std::min(minX, pin.positionX), maxX = std::max(maxX, pin.positionX);
        minY = std::min(minY, pin.positionY), maxY = std::max(maxY, pin.positionY);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// Each decal's pads: its terminals with their own pad stack, or the stack of every terminal,
// in design units.
std::vector<DecalPad> decalPadsOf(const Document& doc, const DecalRecord& d) {
    const double scale = terminalScale(doc.units(), d);
    const auto length = [&](double v) { return doc.toDesign(v * scale); };
    const auto fallback = d.stacks.find(0);
    std::vector<DecalPad> pads;
    pads.reserve(d.terminals.size());
    for (std::size_t k = 0; k < d.terminals.size(); ++k) {
        DecalPad pad{length(d.terminals[k].x), length(d.terminals[k].y)};
        auto own = d.stacks.find(k + 1);
        if (own == d.stacks.end())
            own = fallback;
        if (own != d.stacks.end()) {
            const PadStack& s = own->second;
            pad.shape = s.shape;
            pad.width = length(s.size);
            pad.length = length(s.length);
            pad.angle = s.angle;
            pad.offset = length(s.offset);
            pad.corner = length(s.corner);
            pad.drill = length(s.drill);
        }
        pads.push_back(pad);
    }
    return pads;
}

} // namespace

const std::vector<DecalPad>* Document::decalPads(const std::string& decal) const {
    const auto it = m_decalPads.find(decal);
    return it == m_decalPads.end() ? nullptr : &it->second;
}

void Document::buildBoard(BoardRecords r) {
    m_layerNames = std::move(r.layerNames);
    m_bottomLayer = bottomLayerOf(r.maxLayer, m_layerNames);
    indexAttrBlocks(std::move(r.attrBlocks));
    m_attrValuesClose = r.attrValuesClose;
    m_endLine = r.endLine;
    m_pinRefs = std::move(r.pinRefs);
    for (const auto& [name, d] : r.decals)
        m_decalPads.emplace(name, decalPadsOf(*this, d));
    for (const auto& run : r.outline) {
        auto& out = m_outline.emplace_back();
        for (const OutlinePoint& p : run)
            out.push_back({toDesign(p.x), toDesign(p.y)});
    }
    m_components.reserve(r.parts.size());
    m_byName.reserve(r.parts.size());
    for (const BoardPartRecord& p : r.parts)
        addComponent(boardComponent(p, r));
    setExtentsToSheet();
}

void Document::indexAttrBlocks(std::vector<AttrBlock> blocks) {
    m_attrBlocks = std::move(blocks);
    // Held as long as the design: no room for growth.
    m_attrBlocks.shrink_to_fit();
    for (AttrBlock& b : m_attrBlocks)
        if (b.entries.capacity() > b.entries.size())
            b.entries.shrink_to_fit();
    for (std::size_t i = 0; i < m_attrBlocks.size(); ++i) {
        const auto [type, name] = blockOwner(m_lines.text(m_attrBlocks[i].header));
        if (type == "PART")
            m_partBlocks.emplace(name, i);
        else if (type == "PARTTYPE")
            m_typeBlocks.emplace(name, i);
    }
}

std::unique_ptr<Component> Document::boardComponent(const BoardPartRecord& p, const BoardRecords& r) {
    const auto t = fieldTexts(m_lines.text(p.line));
    auto c = std::make_unique<Component>(*this);
    c->m_line = p.line;
    c->m_name = std::string(t[0]);
    c->m_partType = &shared(t[1].substr(0, t[1].find('@')));
    c->m_decal = &shared(boardDecal(t, r.partTypes));
    c->m_x = toDesign(*toNumber(t[2]));
    c->m_y = toDesign(*toNumber(t[3]));
    c->m_orientation = *toNumber(t[4]);
    c->m_glued = t[5] == "G";
    c->m_mirrored = t[6] == "M";
    c->m_layer = c->m_mirrored ? m_bottomLayer : 1;
    if (const auto d = r.decals.find(*c->m_decal); d != r.decals.end()) {
        c->m_smd = !d->second.drilled;
        c->m_pins = placedPins(*this, *c, d->second);
    }
    std::tie(c->m_centerX, c->m_centerY) = pinsCentre(c->m_pins, c->m_x, c->m_y);
    c->m_labels.reserve(p.labels.size());
    for (const LabelRecord& l : p.labels)
        c->m_labels.emplace_back(*c, l.line, shared(l.name));
    return c;
}

void Document::buildSchematic(SchematicRecords r) {
    m_gates = std::move(r.gates);
    m_sheets = std::move(r.sheets);
    m_pinRefs = std::move(r.pinRefs);
    if (!m_sheets.empty())
        m_activeSheet = m_sheets.front().number;
    for (std::size_t g = 0; g < m_gates.size(); ++g)
        gatePart(g).m_gates.push_back(g);
    for (auto& c : m_components)
        c->m_decal = &shared(attribute(*c, "PCB DECAL").value_or(""));
    setExtentsToSheet();
}

Component& Document::gatePart(std::size_t g) {
    const auto t = fieldTexts(m_lines.text(m_gates[g].line));
    const std::string base = splitGateSuffix(t[0]).first;
    if (Component* c = find(base))
        return *c;
    auto c = std::make_unique<Component>(*this);
    c->m_line = m_gates[g].line;
    c->m_name = base;
    c->m_partType = &shared(t[1]);
    c->m_x = c->m_centerX = *toNumber(t[2]);
    c->m_y = c->m_centerY = *toNumber(t[3]);
    c->m_orientation = *toNumber(t[4]);
    c->m_mirrored = t[5] != "0";
    c->m_layer = 0;
    c->m_sheet = m_gates[g].sheet;
    addComponent(std::move(c));
    return *m_components.back();
}

const std::string& Document::shared(std::string_view text) {
    auto it = m_shared.find(text);
    if (it == m_shared.end())
        it = m_shared.emplace(text).first;
    return *it;
}

void Document::addComponent(std::unique_ptr<Component> c) {
    m_byName.emplace(c->m_name, c.get());
    m_components.push_back(std::move(c));
}

} // namespace tw::pads
