/*
 * Opens a design, keeps its lines together with the parts built from them, and holds the view
 * state: active layer and sheet, hidden layers and extents. Opening runs from text lines to a
 * recognised header, then to board or schematic records, and finally to the built Document. The
 * lines are what gets saved. Methods that alter the design or the view report it through
 * changed().
 */
#include "hosts/pads/document.h"

#include "common/errors.h"
#include "hosts/pads/line_tokens.h"

#include <algorithm>

namespace tw::pads {
namespace {

constexpr double kBasicPerMil = 38100;

bool isUpperLetters(std::string_view s) {
    return !s.empty() && s.size() <= 2 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

// Splits a gate's designator into part and suffix, keeping the separator so that joining the two
// restores the input. "U1-A" gives "U1" and "-A". "R-1" and "CONN-A" stay whole, because a suffix
// is one or two capitals and must follow a digit.
std::pair<std::string, std::string> splitGateSuffix(std::string_view designator) {
    const auto sep = designator.find_last_of("-.");
    if (sep == std::string_view::npos || sep == 0)
        return {std::string(designator), {}};
    const std::string_view base = designator.substr(0, sep);
    if (!isUpperLetters(designator.substr(sep + 1)) || !(base.back() >= '0' && base.back() <= '9'))
        return {std::string(designator), {}};
    return {std::string(base), std::string(designator.substr(sep))};
}

std::unique_ptr<Document> Document::open(const std::filesystem::path& path, const std::string& encoding) {
    return fromLines(LineStore(readTextLines(path, encoding)));
}

std::unique_ptr<Document> Document::fromLines(LineStore lines) {
    const std::filesystem::path path = lines.path();
    // An empty file gives an empty first line, which the header check refuses, so it ends in the
    // same ParseError as a foreign file.
    const std::string first(lines.size() == 0 ? std::string_view() : lines.text(std::size_t{0}));
    const auto header = recogniseHeader(first);
    if (!header)
        throw ParseError(path.filename().string(), 1, first,
                         "not a PADS ASCII design (the first line should begin \"!PADS-POWERPCB-V\" or "
                         "\"*PADS-LOGIC-V\")");
    // The records are read from the lines before the document takes them over; they share the
    // lines' buffers, which moving the store keeps in place.
    if (header->kind == DesignKind::Board) {
        BoardRecords r = readBoardRecords(lines);
        auto doc = std::make_unique<Document>(Key{}, std::move(lines), *header);
        doc->buildBoard(std::move(r));
        return doc;
    }
    SchematicRecords r = readSchematicRecords(lines);
    auto doc = std::make_unique<Document>(Key{}, std::move(lines), *header);
    doc->buildSchematic(std::move(r));
    return doc;
}

Document::Document(Key, LineStore lines, FileHeader header) : m_lines(std::move(lines)), m_header(header) {}
Document::~Document() = default;

// Design units are mils, or millimetres for a Metric file. Inches and Basic lengths are therefore
// scaled to mils, 0.05 inch becoming 50, while the other two pass through. toFile() must stay the
// exact inverse.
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
    // Basic files take lengths as whole numbers, so a fraction left by the conversion is not
    // written.
    return m_header.units == Units::Basic ? wholeNumber(v) : shortNumber(v);
}

double Document::fromMils(double mils) const {
    return m_header.units == Units::Metric ? mils * 0.0254 : mils;
}

Component* Document::find(std::string_view designator) {
    const auto it = m_byName.find(std::string(designator));
    return it == m_byName.end() ? nullptr : it->second;
}

// For callers that need the part to exist; find() returns null instead.
Component& Document::component(std::string_view designator) {
    if (Component* c = find(designator))
        return *c;
    throw HostError(name() + ": no component " + quoteForMessage(designator));
}

// A name from the file wins over the built-in ones. With no names and a bottom layer of 4, layers
// 1 to 4 are Top, Layer_2, Layer_3 and Bottom.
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
    // Layers up to the bottom one are already listed, named or not. Above it only layers named in
    // the file count: a bottom of 2 and a name for 26 give 1, 2, 26.
    for (const auto& [n, name] : m_layerNames)
        if (n > m_bottomLayer)
            out.push_back(n);
    return out;
}

void Document::setActiveLayer(int layer) {
    const auto all = layers();
    // Checked before anything is assigned, so a refused layer leaves the active one as it was.
    if (std::find(all.begin(), all.end(), layer) == all.end())
        throw HostError(name() + ": no layer " + std::to_string(layer));
    m_activeLayer = layer;
    changed();
}

bool Document::layerVisible(std::string_view layerName) const {
    const auto it = m_hidden.find(std::string(layerName));
    // Layers are visible until hidden, so a name with no entry, even an unknown one, reads as
    // visible.
    return it == m_hidden.end() || !it->second;
}

void Document::setLayerVisible(std::string_view layer, bool visible) {
    const auto all = layers();
    // Compared with the name layerName() gives: once the file names layer 1 otherwise, "Top" no
    // longer matches it.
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

// Fits the view to the origins and pins of the selected parts; their outlines are not counted.
// With nothing selected the view stays as it is and no notice is sent.
void Document::setExtentsToSelection() {
    std::optional<Extents> box;
    for (const auto& c : m_components) {
        if (!c->selected())
            continue;
        auto grow = [&](double x, double y) {
            // The first point starts the box at zero size. Starting from a default box instead
            // would pull 0,0 into the view.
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

// Fits the view to all parts by selecting every one for the length of a setExtentsToSelection()
// call.
void Document::setExtentsToSheet() {
    std::vector<bool> was;
    for (auto& c : m_components) {
        was.push_back(c->m_selected);
        // Set directly, since setSelected() would send a notice for each part.
        c->m_selected = true;
    }
    Extents before = m_view;
    setExtentsToSelection();
    // Flags are restored by index, which relies on m_components keeping its order and size since
    // they were stored.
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
    // An unknown sheet number gives an empty name, not an error.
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
    // The notice follows the write, so a save that throws sends none.
    m_lines.save(target);
    changed();
}

void Document::changed() {
    // The listener is optional. It runs inside the call that made the change, before that call
    // returns.
    if (onChanged)
        onChanged();
}

} // namespace tw::pads
