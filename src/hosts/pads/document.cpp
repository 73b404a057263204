#include "hosts/pads/document.h"

#include "common/errors.h"
#include "hosts/pads/line_tokens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tw::pads {
namespace {

constexpr double kBasicPerMil = 38100;
constexpr std::size_t kGateAttrsField = 11;

bool isUpperLetters(std::string_view s) {
    return !s.empty() && s.size() <= 2 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::pair<double, double> rotate(double x, double y, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
}

// A name the design's lines can hold and read back as a part's: one token that is not a number
// (the files' coordinate lines) nor begins as a quoted text, a section or a junction does.
bool canNameAPart(std::string_view name) {
    return !name.empty() && name.find_first_of(" \t\r\n") == std::string_view::npos && !isNumber(name) &&
           name.front() != '"' && name.front() != '*' && !name.starts_with("@@@");
}

double normalAngle(double a) {
    a = std::fmod(a, 360);
    if (a < 0)
        a += 360;
    return std::fabs(a - 360) < 1e-9 ? 0 : a;
}

} // namespace

std::pair<std::string, std::string> splitGateSuffix(std::string_view designator) {
    const auto sep = designator.find_last_of("-.");
    if (sep == std::string_view::npos || sep == 0)
        return {std::string(designator), {}};
    const std::string_view base = designator.substr(0, sep);
    if (!isUpperLetters(designator.substr(sep + 1)) || !(base.back() >= '0' && base.back() <= '9'))
        return {std::string(designator), {}};
    return {std::string(base), std::string(designator.substr(sep))};
}

std::unique_ptr<Document> Document::open(const std::filesystem::path& path) {
    return fromText(readTextFile(path));
}

std::unique_ptr<Document> Document::fromText(TextFile file) {
    const std::filesystem::path path = file.path;
    const std::string first = file.lines.empty() ? std::string() : file.lines.front().text;
    const auto header = recogniseHeader(first);
    if (!header)
        throw ParseError(path.filename().string(), 1, first,
                         "not a PADS ASCII design (the first line should begin \"!PADS-POWERPCB-V\" or "
                         "\"*PADS-LOGIC-V\")");
    std::unique_ptr<Document> doc;
    if (header->kind == DesignKind::Board) {
        BoardRecords r = readBoardRecords(file);
        doc.reset(new Document(LineStore(std::move(file)), *header)); // private constructor
        doc->buildBoard(std::move(r));
    } else {
        SchematicRecords r = readSchematicRecords(file);
        doc.reset(new Document(LineStore(std::move(file)), *header));
        doc->buildSchematic(std::move(r));
    }
    return doc;
}

Document::Document(LineStore lines, FileHeader header) : m_lines(std::move(lines)), m_header(header) {}
Document::~Document() = default;

double Document::toDesign(double v) const {
    switch (m_header.units) {
    case Units::Basic:
        return v / kBasicPerMil;
    case Units::Inches:
        return v * 1000;
    case Units::Mils:
    case Units::Metric:
        return v;
    }
    return v;
}

double Document::toFile(double v) const {
    switch (m_header.units) {
    case Units::Basic:
        return v * kBasicPerMil;
    case Units::Inches:
        return v / 1000;
    case Units::Mils:
    case Units::Metric:
        return v;
    }
    return v;
}

std::string Document::fileLength(double designLength) const {
    const double v = toFile(designLength);
    return m_header.units == Units::Basic ? wholeNumber(v) : shortNumber(v);
}

double Document::fromMils(double mils) const {
    return m_header.units == Units::Metric ? mils * 0.0254 : mils;
}

void Document::buildBoard(BoardRecords r) {
    m_layerNames = std::move(r.layerNames);
    if (r.maxLayer > 0)
        m_bottomLayer = r.maxLayer;
    else
        for (const auto& [n, name] : m_layerNames)
            if (name == "Bottom")
                m_bottomLayer = n;
    m_attrBlocks = std::move(r.attrBlocks);
    for (std::size_t i = 0; i < m_attrBlocks.size(); ++i) {
        if (m_attrBlocks[i].type == "PART")
            m_partBlocks.emplace(m_attrBlocks[i].name, i);
        else if (m_attrBlocks[i].type == "PARTTYPE")
            m_typeBlocks.emplace(m_attrBlocks[i].name, i);
    }
    m_attrValuesClose = r.attrValuesClose;
    m_endLine = r.endLine;
    m_pinRefs = std::move(r.pinRefs);

    // A decal's terminals in the file's units: "M" decals of a non-BASIC file are in mm.
    auto terminalScale = [&](const DecalRecord& d) {
        switch (m_header.units) {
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
    };

    m_components.reserve(r.parts.size());
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const BoardPartRecord& p = r.parts[i];
        const auto t = fieldTexts(m_lines.text(p.line));
        auto c = std::make_unique<Component>(*this);
        c->m_line = p.line;
        c->m_name = std::string(t[0]);
        const std::string_view typeField = t[1];
        const auto at = typeField.find('@');
        c->m_partType = std::string(typeField.substr(0, at));
        if (at != std::string_view::npos) {
            c->m_decal = std::string(typeField.substr(at + 1));
        } else if (const auto pt = r.partTypes.find(c->m_partType);
                   pt != r.partTypes.end() && !pt->second.decals.empty()) {
            const auto alt = static_cast<std::size_t>(std::max(0LL, toInteger(t[7]).value_or(0)));
            c->m_decal = pt->second.decals[std::min(alt, pt->second.decals.size() - 1)];
        }
        c->m_x = toDesign(*toNumber(t[2]));
        c->m_y = toDesign(*toNumber(t[3]));
        c->m_orientation = *toNumber(t[4]);
        c->m_glued = t[5] == "G";
        c->m_mirrored = t[6] == "M";
        c->m_layer = c->m_mirrored ? m_bottomLayer : 1;
        double minX = c->m_x, maxX = c->m_x, minY = c->m_y, maxY = c->m_y;
        if (const auto d = r.decals.find(c->m_decal); d != r.decals.end()) {
            const double scale = terminalScale(d->second);
            c->m_smd = !d->second.drilled;
            for (const Terminal& term : d->second.terminals) {
                // Bottom parts: mirror the decal in X, then turn the other way.
                const double x = term.x * scale * (c->m_mirrored ? -1 : 1);
                const auto [rx, ry] =
                    rotate(x, term.y * scale, c->m_mirrored ? -c->m_orientation : c->m_orientation);
                const Pin pin{c->m_x + toDesign(rx), c->m_y + toDesign(ry)};
                c->m_pins.push_back(pin);
                if (c->m_pins.size() == 1) {
                    minX = maxX = pin.positionX;
                    minY = maxY = pin.positionY;
                }
                minX = std::min(minX, pin.positionX), maxX = std::max(maxX, pin.positionX);
                minY = std::min(minY, pin.positionY), maxY = std::max(maxY, pin.positionY);
            }
        }
        c->m_centerX = (minX + maxX) / 2;
        c->m_centerY = (minY + maxY) / 2;
        for (const LabelRecord& l : p.labels)
            c->m_labels.emplace_back(*this, *c, l.line, l.name);
        m_byName.emplace(c->m_name, c.get());
        m_components.push_back(std::move(c));
    }
    setExtentsToSheet();
}

void Document::buildSchematic(SchematicRecords r) {
    m_gates = std::move(r.gates);
    m_sheets = std::move(r.sheets);
    m_pinRefs = std::move(r.pinRefs);
    if (!m_sheets.empty())
        m_activeSheet = m_sheets.front().number;
    for (std::size_t g = 0; g < m_gates.size(); ++g) {
        const auto t = fieldTexts(m_lines.text(m_gates[g].line));
        const auto [base, suffix] = splitGateSuffix(t[0]);
        Component* c = find(base);
        if (!c) {
            auto made = std::make_unique<Component>(*this);
            c = made.get();
            c->m_line = m_gates[g].line;
            c->m_name = base;
            c->m_partType = std::string(t[1]);
            c->m_x = c->m_centerX = *toNumber(t[2]);
            c->m_y = c->m_centerY = *toNumber(t[3]);
            c->m_orientation = *toNumber(t[4]);
            c->m_mirrored = t[5] != "0";
            c->m_layer = 0;
            c->m_sheet = m_gates[g].sheet;
            m_byName.emplace(base, c);
            m_components.push_back(std::move(made));
        }
        c->m_gates.push_back(g);
    }
    for (auto& c : m_components)
        c->m_decal = attribute(*c, "PCB DECAL").value_or("");
    setExtentsToSheet();
}

Component* Document::find(std::string_view designator) {
    const auto it = m_byName.find(std::string(designator));
    return it == m_byName.end() ? nullptr : it->second;
}

Component& Document::component(std::string_view designator) {
    if (Component* c = find(designator))
        return *c;
    throw HostError(name() + ": no component " + quoteForMessage(designator));
}

std::string Document::layerName(int layer) const {
    if (const auto it = m_layerNames.find(layer); it != m_layerNames.end())
        return it->second;
    if (layer == 1)
        return "Top";
    if (layer == m_bottomLayer)
        return "Bottom";
    return "Layer_" + std::to_string(layer);
}

std::vector<int> Document::layers() const {
    std::vector<int> out;
    for (int n = 1; n <= m_bottomLayer; ++n)
        out.push_back(n);
    for (const auto& [n, name] : m_layerNames)
        if (n > m_bottomLayer)
            out.push_back(n);
    return out;
}

void Document::setActiveLayer(int layer) {
    const auto all = layers();
    if (std::find(all.begin(), all.end(), layer) == all.end())
        throw HostError(name() + ": no layer " + std::to_string(layer));
    m_activeLayer = layer;
    changed();
}

bool Document::layerVisible(std::string_view layerName) const {
    const auto it = m_hidden.find(std::string(layerName));
    return it == m_hidden.end() || !it->second;
}

void Document::setLayerVisible(std::string_view layer, bool visible) {
    const auto all = layers();
    const bool known = std::any_of(all.begin(), all.end(), [&](int n) { return layerName(n) == layer; });
    if (!known)
        throw HostError(name() + ": no layer \"" + quoteForMessage(layer) + "\"");
    m_hidden[std::string(layer)] = !visible;
    changed();
}

void Document::setViewExtents(const Extents& e) {
    m_view = e;
    changed();
}

void Document::setExtentsToSelection() {
    std::optional<Extents> box;
    for (const auto& c : m_components) {
        if (!c->selected())
            continue;
        auto grow = [&](double x, double y) {
            if (!box)
                box = Extents{x, y, x, y};
            box->left = std::min(box->left, x), box->right = std::max(box->right, x);
            box->bottom = std::min(box->bottom, y), box->top = std::max(box->top, y);
        };
        grow(c->positionX(), c->positionY());
        for (const Pin& p : c->pins())
            grow(p.positionX, p.positionY);
    }
    if (box)
        setViewExtents(*box);
}

void Document::setExtentsToSheet() {
    std::vector<bool> was;
    for (auto& c : m_components) {
        was.push_back(c->m_selected);
        c->m_selected = true;
    }
    Extents before = m_view;
    setExtentsToSelection();
    for (std::size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->m_selected = was[i];
    if (m_components.empty())
        m_view = before;
}

void Document::refresh() {
    changed();
}

std::string Document::sheetName(int sheet) const {
    for (const SheetRecord& s : m_sheets)
        if (s.number == sheet)
            return s.name;
    return {};
}

void Document::activateSheet(int sheet) {
    m_activeSheet = sheet;
    changed();
}

void Document::save() {
    saveAs(path());
}

void Document::saveAs(const std::filesystem::path& target) {
    m_lines.save(target);
    changed();
}

void Document::changed() {
    if (onChanged)
        onChanged();
}

std::string Document::lineField(std::size_t line, std::size_t field) const {
    const auto t = fieldTexts(m_lines.text(line));
    return field < t.size() ? std::string(t[field]) : std::string();
}

void Document::setLineField(std::size_t line, std::size_t field, const std::string& text) {
    m_lines.setText({line}, replaceField(m_lines.text(line), field, text));
}

void Document::renamePinRefs(const std::string& from, const std::string& to) {
    for (PinRef& p : m_pinRefs)
        if (p.ref == from) {
            setLineField(p.line, p.field, to + "." + p.pin);
            p.ref = to;
        }
}

void Document::rename(Component& c, const std::string& newName) {
    if (newName == c.m_name)
        return;
    if (!canNameAPart(newName))
        throw HostError(name() + ": \"" + newName + "\" cannot be a designator");
    if (find(newName))
        throw HostError(name() + ": the name " + newName + " is already in use");
    const std::string old = c.m_name;
    if (kind() == DesignKind::Board) {
        setLineField(c.m_line, 0, newName);
        if (AttrBlock* b = ownBlock(c)) {
            m_lines.setText(b->header, "PART " + newName);
            b->name = newName;
            const std::size_t index = m_partBlocks.at(old);
            m_partBlocks.erase(old);
            m_partBlocks.emplace(newName, index);
        }
        renamePinRefs(old, newName);
    } else {
        for (std::size_t g : c.m_gates) {
            const std::string gateName = lineField(m_gates[g].line, 0);
            const std::string suffix = splitGateSuffix(gateName).second;
            setLineField(m_gates[g].line, 0, newName + suffix);
            if (!suffix.empty())
                renamePinRefs(gateName, newName + suffix);
        }
        renamePinRefs(old, newName);
    }
    m_byName.erase(old);
    c.m_name = newName;
    m_byName.emplace(newName, &c);
    changed();
}

AttrBlock* Document::ownBlock(const Component& c) {
    return const_cast<AttrBlock*>(std::as_const(*this).ownBlock(c));
}

const AttrBlock* Document::ownBlock(const Component& c) const {
    const auto it = m_partBlocks.find(c.m_name);
    return it == m_partBlocks.end() ? nullptr : &m_attrBlocks[it->second];
}

const AttrBlock* Document::partTypeBlock(const Component& c) const {
    const auto it = m_typeBlocks.find(c.m_partType);
    return it == m_typeBlocks.end() ? nullptr : &m_attrBlocks[it->second];
}

std::vector<std::pair<std::string, std::string>> Document::attributes(const Component& c) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&](const std::vector<AttrEntry>& entries) {
        for (const AttrEntry& e : entries)
            if (std::none_of(out.begin(), out.end(),
                             [&](const auto& kv) { return equalsNoCase(kv.first, e.name); }))
                out.emplace_back(e.name, e.value);
    };
    if (kind() == DesignKind::Board) {
        if (const AttrBlock* b = ownBlock(c))
            add(b->entries);
        if (const AttrBlock* b = partTypeBlock(c))
            add(b->entries);
    } else {
        for (std::size_t g : c.m_gates)
            add(m_gates[g].attrs);
    }
    return out;
}

std::optional<std::string> Document::attribute(const Component& c, std::string_view attr) const {
    auto look = [&](const std::vector<AttrEntry>& entries) -> std::optional<std::string> {
        for (const AttrEntry& e : entries)
            if (equalsNoCase(e.name, attr))
                return e.value;
        return std::nullopt;
    };
    if (kind() == DesignKind::Board) {
        if (const AttrBlock* b = ownBlock(c))
            if (auto v = look(b->entries))
                return v;
        if (const AttrBlock* b = partTypeBlock(c))
            return look(b->entries);
        return std::nullopt;
    }
    for (std::size_t g : c.m_gates)
        if (auto v = look(m_gates[g].attrs))
            return v;
    return std::nullopt;
}

void Document::deleteAttribute(Component& c, std::string_view attr) {
    bool found = false;
    auto drop = [&](std::vector<AttrEntry>& entries) {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const AttrEntry& e) { return equalsNoCase(e.name, attr); });
        if (it == entries.end())
            return false;
        m_lines.remove(it->line);
        entries.erase(it);
        return found = true;
    };
    if (kind() == DesignKind::Board) {
        if (AttrBlock* b = ownBlock(c))
            drop(b->entries);
    } else {
        for (std::size_t g : c.m_gates)
            if (drop(m_gates[g].attrs)) {
                const auto n = toInteger(lineField(m_gates[g].line, kGateAttrsField)).value_or(1);
                setLineField(m_gates[g].line, kGateAttrsField, std::to_string(std::max(0LL, n - 1)));
            }
    }
    if (!found)
        throw HostError(name() + ": " + c.m_name + " has no attribute \"" + quoteForMessage(attr) +
                        "\" of its own");
    changed();
}

void Document::addAttribute(Component& c, std::string_view attr, std::string_view value) {
    if (attr.empty() || attr.find('"') != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos)
        throw HostError(name() + ": \"" + quoteForMessage(attr) + "\" cannot be an attribute");
    const bool board = kind() == DesignKind::Board;
    auto setExisting = [&](std::vector<AttrEntry>& entries) {
        for (AttrEntry& e : entries)
            if (equalsNoCase(e.name, attr)) {
                e.value = std::string(value);
                m_lines.setText(e.line, attributeLine(e.name, value, !board));
                return true;
            }
        return false;
    };
    if (!board) {
        for (std::size_t g : c.m_gates)
            if (setExisting(m_gates[g].attrs))
                return changed();
        GateRecord& g = m_gates[c.m_gates.front()];
        const LineRef after = g.attrs.empty() ? LineRef{g.lastFixedLine} : g.attrs.back().line;
        const LineRef line = m_lines.insertAfter(after, attributeLine(attr, value, true));
        g.attrs.push_back({line, std::string(attr), std::string(value)});
        const auto n = toInteger(lineField(g.line, kGateAttrsField)).value_or(0);
        setLineField(g.line, kGateAttrsField, std::to_string(n + 1));
        return changed();
    }
    AttrBlock* b = ownBlock(c);
    if (b && setExisting(b->entries))
        return changed();
    if (!b) {
        LineRef anchor;
        if (m_attrValuesClose) {
            anchor = {*m_attrValuesClose - 1};
        } else {
            // No attribute values in the file yet: a *MISC* section of its own before *END*.
            anchor = {m_endLine ? *m_endLine - 1 : m_lines.size() - 1};
            anchor = m_lines.insertAfter(anchor, "*MISC*      MISCELLANEOUS PARAMETERS");
            anchor = m_lines.insertAfter(anchor, "");
            anchor = m_lines.insertAfter(anchor, "ATTRIBUTE VALUES");
            anchor = m_lines.insertAfter(anchor, "{");
            const LineRef close = m_lines.insertAfter(anchor, "}");
            m_lines.insertAfter(close, "");
            m_attrValuesClose.reset();
            m_newBlockAnchor = anchor;
        }
        if (m_newBlockAnchor)
            anchor = *m_newBlockAnchor;
        AttrBlock nb;
        nb.type = "PART";
        nb.name = c.m_name;
        nb.header = m_lines.insertAfter(anchor, "PART " + c.m_name);
        nb.open = m_lines.insertAfter(nb.header, "{");
        m_lines.insertAfter(nb.open, "}");
        m_attrBlocks.push_back(std::move(nb));
        m_partBlocks[c.m_name] = m_attrBlocks.size() - 1;
        b = &m_attrBlocks.back();
    }
    const LineRef after = b->entries.empty() ? b->open : b->entries.back().line;
    b->entries.push_back({m_lines.insertAfter(after, attributeLine(attr, value, false)), std::string(attr),
                          std::string(value)});
    changed();
}

// Component and label: thin shells over the document's lines.

void Component::setName(const std::string& name) {
    m_doc->rename(*this, name);
}
std::optional<std::string> Component::attribute(std::string_view name) const {
    return m_doc->attribute(*this, name);
}
std::vector<std::pair<std::string, std::string>> Component::attributes() const {
    return m_doc->attributes(*this);
}
void Component::deleteAttribute(std::string_view name) {
    m_doc->deleteAttribute(*this, name);
}
void Component::addAttribute(std::string_view name, std::string_view value) {
    m_doc->addAttribute(*this, name, value);
}

void Component::setSelected(bool on) {
    if (m_selected == on)
        return;
    m_selected = on;
    m_doc->changed();
}

void Component::activateFirstGateSheet() {
    m_doc->activateSheet(m_sheet);
}

namespace {

enum LabelField : std::size_t {
    kX = 1,
    kY = 2,
    kOri = 3,
    kHeight = 5,
    kWidth = 6,
    kHJust = 8,
    kVJust = 9,
    kRR = 10
};

} // namespace

std::string Label::field(std::size_t i) const {
    return m_doc->lineField(m_line, i);
}

void Label::setField(std::size_t i, const std::string& text) {
    m_doc->setLineField(m_line, i, text);
    m_doc->changed();
}

double Label::height() const {
    return m_doc->toDesign(toNumber(field(kHeight)).value_or(0));
}
void Label::setHeight(double h) {
    setField(kHeight, m_doc->fileLength(h));
}
double Label::lineWidth() const {
    return m_doc->toDesign(toNumber(field(kWidth)).value_or(0));
}
void Label::setLineWidth(double w) {
    setField(kWidth, m_doc->fileLength(w));
}

RightReading Label::rightReading() const {
    const std::string f = field(kRR);
    if (f == "ORTHO")
        return RightReading::Orthogonal;
    if (f == "Y")
        return RightReading::Yes;
    if (f == "N")
        return RightReading::No;
    return RightReading::None;
}

void Label::setRightReading(RightReading r) {
    if (r == RightReading::None) {
        if (field(kRR).empty())
            return;
        const auto fields = splitFields(m_doc->m_lines.text(m_line));
        m_doc->m_lines.setText({m_line}, m_doc->m_lines.text(m_line).substr(0, fields[kRR - 1].end));
        return m_doc->changed();
    }
    setField(kRR, r == RightReading::Orthogonal ? "ORTHO" : r == RightReading::Yes ? "Y" : "N");
}

Justify Label::horzJustification() const {
    const std::string f = field(kHJust);
    return f == "CENTER" ? Justify::HCenter : f == "RIGHT" ? Justify::Right : Justify::Left;
}

void Label::setHorzJustification(Justify j) {
    if (j == Justify::Left || j == Justify::HCenter || j == Justify::Right)
        return setField(kHJust, j == Justify::Left ? "LEFT" : j == Justify::Right ? "RIGHT" : "CENTER");
    throw HostError("a horizontal justification is left, centre or right");
}

Justify Label::vertJustification() const {
    const std::string f = field(kVJust);
    return f == "CENTER" ? Justify::VCenter : f == "DOWN" ? Justify::Down : Justify::Up;
}

void Label::setVertJustification(Justify j) {
    if (j == Justify::Left || j == Justify::Right)
        throw HostError("a vertical justification is up, centre or down");
    setField(kVJust, j == Justify::Up ? "UP" : j == Justify::Down ? "DOWN" : "CENTER");
}

std::pair<double, double> Label::offset() const {
    return {toNumber(field(kX)).value_or(0), toNumber(field(kY)).value_or(0)};
}

double Label::positionX() const {
    const auto [x, y] = offset();
    const Component& p = *m_part;
    const auto [rx, ry] = rotate(p.m_mirrored ? -x : x, y, p.m_mirrored ? -p.m_orientation : p.m_orientation);
    (void)ry;
    return p.m_x + m_doc->toDesign(rx);
}

double Label::positionY() const {
    const auto [x, y] = offset();
    const Component& p = *m_part;
    const auto [rx, ry] = rotate(p.m_mirrored ? -x : x, y, p.m_mirrored ? -p.m_orientation : p.m_orientation);
    (void)rx;
    return p.m_y + m_doc->toDesign(ry);
}

void Label::setPosition(double x, double y) {
    const Component& p = *m_part;
    // The inverse of the part's placement: turn back, then undo the mirror.
    auto [ox, oy] = rotate(m_doc->toFile(x - p.m_x), m_doc->toFile(y - p.m_y),
                           p.m_mirrored ? p.m_orientation : -p.m_orientation);
    if (p.m_mirrored)
        ox = -ox;
    const bool basic = m_doc->units() == Units::Basic;
    m_doc->setLineField(m_line, kX, basic ? wholeNumber(ox) : shortNumber(ox));
    m_doc->setLineField(m_line, kY, basic ? wholeNumber(oy) : shortNumber(oy));
    m_doc->changed();
}

void Label::setPositionX(double x) {
    setPosition(x, positionY());
}
void Label::setPositionY(double y) {
    setPosition(positionX(), y);
}

double Label::orientation() const {
    return normalAngle(m_part->m_orientation + toNumber(field(kOri)).value_or(0));
}
void Label::setOrientation(double degrees) {
    setField(kOri, fixed3(normalAngle(degrees - m_part->m_orientation)));
}

} // namespace tw::pads
