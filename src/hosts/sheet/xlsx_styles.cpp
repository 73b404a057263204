#include "hosts/sheet/xlsx_styles.h"

#include "common/number_text.h"
#include "common/utf8.h"
#include "hosts/sheet/xlsx_xml.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace tw::sheet::xlsx_read {
namespace {

struct BuiltinFormat {
    unsigned id;
    const char* code;
};

// Excel's built-in number formats that mean the same in every locale.
constexpr std::array<BuiltinFormat, 30> kBuiltinFormats{{
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/??"},
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
}};

struct Font {
    bool bold = false;
    double size = 11;
    std::uint32_t color = 0;
};

std::optional<std::uint32_t> color(pugi::xml_node c) {
    const std::string_view v = attribute(c, "rgb").value();
    if (v.size() != 6 && v.size() != 8)
        return std::nullopt;
    std::uint32_t argb = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), argb, 16);
    if (ec != std::errc() || end != v.data() + v.size())
        return std::nullopt;
    return rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

Line line(pugi::xml_node side) {
    const std::string_view s = attribute(side, "style").value();
    if (s.empty() || s == "none")
        return Line::None;
    if (s.starts_with("medium") || s == "thick" || s == "double")
        return Line::Medium;
    return Line::Thin;
}

using NumberFormats = std::unordered_map<std::size_t, std::string>;
using Fill = std::optional<std::uint32_t>;
using Borders = std::array<Line, 4>; // top, bottom, left, right

// The styles part's tables, and its cell formats built from the entries they refer to by index.
class StylesReader final {
public:
    StylesReader(const Package& package, const XmlPart& part)
        : m_package(package), m_name(part.name), m_root(part.doc.document_element()) {
        m_numFmts = numberFormats();
        m_fonts = fonts();
        m_fills = fills();
        m_borders = borders();
    }

    std::vector<CellFormat> cellFormats() const {
        std::vector<CellFormat> out;
        eachChild(child(m_root, "cellXfs"), "xf",
                  [&](pugi::xml_node x) { out.push_back(cellFormat(x, out.size())); });
        return out;
    }

private:
    NumberFormats numberFormats() const {
        NumberFormats numFmts;
        for (const auto& b : kBuiltinFormats)
            numFmts[b.id] = b.code;
        eachChild(child(m_root, "numFmts"), "numFmt", [&](pugi::xml_node f) {
            const std::size_t id = m_package.number(m_name, attribute(f, "numFmtId"), 0);
            const std::string code = attribute(f, "formatCode").value();
            // Saved again, it would make the part one no reader takes.
            if (!isXmlText(code))
                m_package.fail(m_name,
                               "number format " + std::to_string(id) + " holds a character XML cannot carry");
            numFmts[id] = code;
        });
        return numFmts;
    }

    std::vector<Font> fonts() const {
        std::vector<Font> out;
        eachChild(child(m_root, "fonts"), "font", [&](pugi::xml_node f) {
            Font font;
            if (const pugi::xml_node b = child(f, "b"))
                font.bold = truth(attribute(b, "val"), true);
            if (const pugi::xml_node sz = child(f, "sz")) {
                const auto size = parsePlainDecimal(attribute(sz, "val").value());
                if (!size || *size < 1 || *size > 409)
                    m_package.fail(m_name, std::string("font size \"") + attribute(sz, "val").value() +
                                               "\" is not one Excel has");
                font.size = *size;
            }
            if (const auto c = color(child(f, "color")))
                font.color = *c;
            out.push_back(font);
        });
        return out;
    }

    std::vector<Fill> fills() const {
        std::vector<Fill> out;
        eachChild(child(m_root, "fills"), "fill", [&](pugi::xml_node f) {
            const pugi::xml_node p = child(f, "patternFill");
            const bool solid = std::string_view(attribute(p, "patternType").value()) == "solid";
            out.push_back(solid ? color(child(p, "fgColor")) : std::nullopt);
        });
        return out;
    }

    std::vector<Borders> borders() const {
        std::vector<Borders> out;
        eachChild(child(m_root, "borders"), "border", [&](pugi::xml_node b) {
            out.push_back({line(child(b, "top")), line(child(b, "bottom")), line(child(b, "left")),
                           line(child(b, "right"))});
        });
        return out;
    }

    // Whether cell format `index` takes entry id of a table of count; 0 of an empty one is none.
    bool refers(std::size_t index, const char* what, std::size_t id, std::size_t count) const {
        if (id >= count && !(id == 0 && count == 0))
            m_package.fail(m_name, "cell format " + std::to_string(index) + " refers to " + what + " " +
                                       std::to_string(id) + ", the file has " + std::to_string(count));
        return id < count;
    }

    CellFormat cellFormat(pugi::xml_node x, std::size_t index) const {
        CellFormat f;
        const auto nf = m_numFmts.find(m_package.number(m_name, attribute(x, "numFmtId"), 0));
        f.numberFormat = nf != m_numFmts.end() ? nf->second : "General";
        const std::size_t font = m_package.number(m_name, attribute(x, "fontId"), 0);
        if (refers(index, "font", font, m_fonts.size())) {
            f.bold = m_fonts[font].bold;
            f.fontSize = m_fonts[font].size;
            f.fontColor = m_fonts[font].color;
        }
        const std::size_t fill = m_package.number(m_name, attribute(x, "fillId"), 0);
        if (refers(index, "fill", fill, m_fills.size()))
            f.fill = m_fills[fill];
        const std::size_t border = m_package.number(m_name, attribute(x, "borderId"), 0);
        if (refers(index, "border", border, m_borders.size())) {
            const auto& b = m_borders[border];
            f.top = b[0], f.bottom = b[1], f.left = b[2], f.right = b[3];
        }
        const pugi::xml_node alignment = child(x, "alignment");
        f.wrap = truth(attribute(alignment, "wrapText"), false);
        const std::string_view vertical = attribute(alignment, "vertical").value();
        f.vertical = vertical == "top" ? VAlign::Top : vertical == "center" ? VAlign::Center : VAlign::Bottom;
        if (!isValidUtf8(f.numberFormat))
            m_package.fail(m_name, "a number format is not UTF-8");
        return f;
    }

    const Package& m_package;
    const std::string& m_name;
    pugi::xml_node m_root;
    NumberFormats m_numFmts;
    std::vector<Font> m_fonts;
    std::vector<Fill> m_fills;
    std::vector<Borders> m_borders;
};

} // namespace

std::vector<CellFormat> readStyles(Package& package, const Relationships& workbookRels) {
    XmlPart part;
    if (!package.load(partOfType(workbookRels, "/styles", "xl/styles.xml"), part))
        return {CellFormat{}};
    std::vector<CellFormat> formats = StylesReader(package, part).cellFormats();
    if (formats.empty())
        formats.assign(1, CellFormat{});
    return formats;
}

} // namespace tw::sheet::xlsx_read
