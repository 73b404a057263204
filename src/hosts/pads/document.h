#pragma once
// The open PADS design, a board (PADS Layout) or a schematic (PADS Logic), read from the ASCII
// file PADS exports and written back to it: saving changes only the lines that edits touched.

#include "common/line_store.h"
#include "hosts/pads/component.h"
#include "hosts/pads/design_records.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw::pads {

struct Extents {
    double left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const Extents&, const Extents&) = default;
};

// A pad of a decal's terminal on its mounting side, in design units around the part's origin as
// the decal draws it, before the part is turned or mirrored (Component::pins() are placed).
struct DecalPad {
    double x = 0, y = 0; // the terminal
    PadShape shape = PadShape::Round;
    double width = 0;  // across; the diameter of a round pad; 0 where the decal gives no stack
    double length = 0; // along angle: the fingers' length; width for the other shapes
    double angle = 0;  // degrees, counter-clockwise
    double offset = 0; // of the centre from the terminal, along angle
    double corner = 0;
    double drill = 0;
};

struct OutlineCorner {
    double x = 0, y = 0;
};

class Document final {
    struct Key;

public:
    // Reads a design; the first line says which kind. Throws ParseError (file, line, text) for a
    // file that cannot be read, Error for one that cannot be opened; nothing is half-loaded. The
    // encoding as readTextLines takes it.
    static std::unique_ptr<Document> open(const std::filesystem::path& path,
                                          const std::string& encoding = {});
    // The design's lines as they stand, sharing the unchanged ones with the design, and a design
    // made again from such lines, as unsaved unless they are the lines last saved: the window's
    // undo. Saving it writes the bytes the first would have; lines.path() names it.
    LineStore currentLines() const { return m_lines; }
    static std::unique_ptr<Document> restored(const LineStore& lines, bool saved = false);
    // Public for make_unique only: no one but open() and restored() has a Key.
    Document(Key, LineStore lines, FileHeader header);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    DesignKind kind() const noexcept { return m_header.kind; }
    Units units() const noexcept { return m_header.units; }
    const std::filesystem::path& path() const noexcept { return m_lines.path(); }
    // The design's name, as PADS shows it: the file name.
    std::string name() const { return path().filename().string(); }
    // What new text is written in: the encoding the file was read in.
    Encoding encoding() const noexcept { return m_lines.encoding(); }

    std::size_t componentCount() const noexcept { return m_components.size(); }
    Component& component(std::size_t index) { return *m_components[index]; } // from 0, in file order
    const Component& component(std::size_t index) const { return *m_components[index]; }
    Component* find(std::string_view designator);
    Component& component(std::string_view designator); // HostError when the design lacks it

    // Layers (boards): names as the file gives them, "Top" for 1 and "Bottom" for the bottom.
    std::string layerName(int layer) const;
    int bottomLayer() const noexcept { return m_bottomLayer; }
    std::vector<int> layers() const;
    int activeLayer() const noexcept { return m_activeLayer; }
    void setActiveLayer(int layer);
    bool layerVisible(std::string_view name) const;
    void setLayerVisible(std::string_view name, bool visible);

    // A decal's pads, one per terminal in order; null for a decal the board does not define.
    const std::vector<DecalPad>* decalPads(const std::string& decal) const;
    // The board outline: the corner runs of the file's board outline lines, in design units; empty
    // when the file has none.
    const std::vector<std::vector<OutlineCorner>>& boardOutline() const noexcept { return m_outline; }

    // The view: what the window shows.
    const Extents& viewExtents() const noexcept { return m_view; }
    void setViewExtents(const Extents& e);
    void setExtentsToSelection();
    void setExtentsToSheet();
    void refresh();
    int activeSheet() const noexcept { return m_activeSheet; }
    // The name a schematic's sheet line gives that sheet; empty for a number it lacks.
    std::string sheetName(int sheet) const;
    void activateSheet(int sheet);

    // The warning for the lines of the file whose damaged bytes were replaced; "" for none.
    std::string damagedLinesWarning() const { return m_lines.damagedLinesWarning(); }

    bool modified() const noexcept { return m_lines.changed(); }
    void save();
    void saveAs(const std::filesystem::path& path);

    // Called after a change of selection, layers, view or content (the window redraws).
    std::function<void()> onChanged;

    // Lengths between the file's units and the design units (mils, or mm for a METRIC file).
    double toDesign(double fileLength) const;
    double toFile(double designLength) const;
    std::string fileLength(double designLength) const;
    // A length given in mils, in design units: the same physical size on a metric board.
    double fromMils(double mils) const;

private:
    friend class Component;
    friend class Label;
    struct Key {
        explicit Key() = default;
    };

    static std::unique_ptr<Document> fromLines(LineStore lines);

    // Building, from the file's records.
    void buildBoard(BoardRecords r);
    void indexAttrBlocks(std::vector<AttrBlock> blocks);
    std::unique_ptr<Component> boardComponent(const BoardPartRecord& p, const BoardRecords& r);
    void buildSchematic(SchematicRecords r);
    Component& gatePart(std::size_t gate); // the gate's part, made when the gate is its first
    void addComponent(std::unique_ptr<Component> c);
    void changed();

    // Editing, on behalf of Component and Label.
    void rename(Component& c, const std::string& name);
    std::optional<std::string> attribute(const Component& c, std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> attributes(const Component& c) const;
    void deleteAttribute(Component& c, std::string_view name);
    void addAttribute(Component& c, std::string_view name, std::string_view value);
    void setLineField(std::size_t line, std::size_t field, const std::string& text);
    std::string lineField(std::size_t line, std::size_t field) const;
    void renamePinRefs(const std::string& from, const std::string& to);
    void addGateAttribute(GateRecord& g, std::string_view name, std::string_view value);
    AttrBlock& newPartBlock(const std::string& part); // an empty block of the part's attributes

    std::string_view entryName(const AttrEntry& e) const; // a view into its line
    AttrBlock* ownBlock(const Component& c);
    const AttrBlock* ownBlock(const Component& c) const;
    const AttrBlock* partTypeBlock(const Component& c) const;

    // One copy of each decal, part type and label name the parts share.
    const std::string& shared(std::string_view text);

    LineStore m_lines;
    FileHeader m_header;
    std::set<std::string, std::less<>> m_shared;
    std::vector<std::unique_ptr<Component>> m_components;
    std::unordered_map<std::string, Component*> m_byName;

    // Board.
    std::map<int, std::string> m_layerNames;
    int m_bottomLayer = 2;
    int m_activeLayer = 1;
    std::map<std::string, bool> m_hidden;
    std::vector<AttrBlock> m_attrBlocks;
    std::unordered_map<std::string, std::size_t> m_partBlocks, m_typeBlocks; // by part, by part type
    std::optional<std::size_t> m_attrValuesClose;
    std::optional<std::size_t> m_endLine;
    std::optional<LineRef> m_newBlockAnchor; // new attribute blocks go after it
    std::map<std::string, std::vector<DecalPad>, std::less<>> m_decalPads;
    std::vector<std::vector<OutlineCorner>> m_outline;

    // Schematic.
    std::vector<GateRecord> m_gates;
    std::vector<SheetRecord> m_sheets;
    int m_activeSheet = 0;

    std::vector<PinRef> m_pinRefs;
    Extents m_view;
};

// A name the design's lines can hold and read back as a part's: one token that is not a number
// (the files' coordinate lines) nor begins as a quoted text, a section or a junction does.
bool canNameAPart(std::string_view name);

// "U4-A" is gate A of U4 (also written "U4.A"); other designators have no gate suffix.
std::pair<std::string, std::string> splitGateSuffix(std::string_view designator);

} // namespace tw::pads
