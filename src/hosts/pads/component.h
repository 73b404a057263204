#pragma once
// A part of the open design as the commands see it: designator, decal, part type, attributes,
// selection, pins, placement, labels. Setting a property edits the design's lines.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::pads {

class Document;
class Component;

struct Pin {
    double positionX = 0;
    double positionY = 0;
};

// The host's justification constants; a label's vertical setting takes HCenter as centred too,
// as the label alignment passes it for both.
enum class Justify { Left, HCenter, Right, Up, VCenter, Down };
enum class RightReading { None, Orthogonal, Yes, No };
inline constexpr Justify ppcbJustifyHCenter = Justify::HCenter;
inline constexpr RightReading ppcbRightReadingOrthogonal = RightReading::Orthogonal;

// A label of a board part. Positions and sizes in design units; the position is on the board and
// the orientation the part's plus the label's own.
class Label final {
public:
    // name outlives the label: the design keeps one copy of each name its labels use.
    Label(Component& part, std::size_t line, const std::string& name)
        : m_part(&part), m_line(line), m_name(&name) {}

    const std::string& text() const noexcept { return *m_name; } // "Ref.Des.", "Value", ...
    double height() const;
    void setHeight(double h);
    double lineWidth() const;
    void setLineWidth(double w);
    RightReading rightReading() const;
    void setRightReading(RightReading r);
    Justify horzJustification() const;
    void setHorzJustification(Justify j);
    Justify vertJustification() const;
    void setVertJustification(Justify j);
    double positionX() const;
    double positionY() const;
    void setPositionX(double x);
    void setPositionY(double y);
    double orientation() const;
    void setOrientation(double degrees);

private:
    std::string field(std::size_t i) const;
    void setField(std::size_t i, const std::string& text);
    std::pair<double, double> offset() const;   // in file units
    std::pair<double, double> position() const; // on the board, in design units
    void setPosition(double x, double y);

    Document& doc() const;

    Component* m_part;
    std::size_t m_line;
    const std::string* m_name;
};

class Component final {
public:
    explicit Component(Document& doc) : m_doc(&doc) {}
    const std::string& name() const noexcept { return m_name; }
    // Renames, here and wherever the file names the part; HostError when the name is taken.
    void setName(const std::string& name);
    const std::string& decal() const noexcept { return *m_decal; } // Decal (Layout), PCBDecal (Logic)
    const std::string& partType() const noexcept { return *m_partType; }

    // The attribute's value, the part's own or else its part type's; nothing when it has none.
    std::optional<std::string> attribute(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> attributes() const;
    void deleteAttribute(std::string_view name); // HostError when the part has no own entry
    void addAttribute(std::string_view name, std::string_view value);

    bool selected() const noexcept { return m_selected; }
    void setSelected(bool on);

    const std::vector<Pin>& pins() const noexcept { return m_pins; }
    int layer() const noexcept { return m_layer; } // 1 for the top side, the bottom layer's number
    bool mirrored() const noexcept { return m_mirrored; }
    double orientation() const noexcept { return m_orientation; }
    double positionX() const noexcept { return m_x; }
    double positionY() const noexcept { return m_y; }
    double centerX() const noexcept { return m_centerX; }
    double centerY() const noexcept { return m_centerY; }
    bool isSmd() const noexcept { return m_smd; }
    bool glued() const noexcept { return m_glued; }
    std::vector<Label>& labels() noexcept { return m_labels; }
    const std::vector<Label>& labels() const noexcept { return m_labels; }
    int sheet() const noexcept { return m_sheet; } // Logic: the sheet of the first gate
    // Gates(1).Sheet.Activate: shows the sheet of the part's first gate.
    void activateFirstGateSheet();

private:
    friend class Document;
    friend class Label;

    static const std::string kNoText;

    // Decals and part types are shared by many parts: each points at the design's one copy.
    Document* m_doc;
    std::string m_name;
    const std::string* m_decal = &kNoText;
    const std::string* m_partType = &kNoText;
    std::vector<Pin> m_pins;
    double m_orientation = 0;
    double m_x = 0, m_y = 0, m_centerX = 0, m_centerY = 0;
    std::vector<Label> m_labels;
    std::size_t m_line = 0;           // the part line (board)
    std::vector<std::size_t> m_gates; // schematic: the gate records, in file order
    int m_layer = 1;
    int m_sheet = 0;
    bool m_selected = false;
    bool m_mirrored = false;
    bool m_smd = false;
    bool m_glued = false;
};

} // namespace tw::pads
