#include "hosts/sheet/xlsx/write_styles.h"

#include "common/errors.h"
#include "hosts/sheet/xlsx/write_part.h"
#include "hosts/sheet/xlsx/xml_stream.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

namespace tw::sheet::xlsx_write {
namespace {

// Excel's longest number format, with the message the workbook engine we wrote through gave.
constexpr std::size_t kMaxNumberFormat = 127;

std::string colourHex(std::uint32_t packed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::uint32_t rgbValue = ((packed & 0xFF) << 16) | (packed & 0xFF00) | ((packed >> 16) & 0xFF);
    std::string out = "FF";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kHex[(rgbValue >> shift) & 0xF];
    return out;
}

// Index of key in a list of distinct keys, added at the end when new.
template <class Key> std::size_t indexIn(std::vector<Key>& keys, const Key& key) {
    const auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end())
        return static_cast<std::size_t>(it - keys.begin());
    keys.push_back(key);
    return keys.size() - 1;
}

} // namespace

std::uint32_t Styles::id(const CellFormat& f) {
    const auto [it, added] = m_ids.try_emplace(f, static_cast<std::uint32_t>(m_list.size()));
    if (added) {
        m_list.push_back(f);
        if (f.numberFormat.size() > kMaxNumberFormat)
            throw WriteError("the number format \"" + quoteForMessage(f.numberFormat) + "\" is longer than " +
                             std::to_string(kMaxNumberFormat) + " characters");
    }
    return it->second;
}

std::string Styles::xml() const {
    using Font = std::tuple<bool, double, std::uint32_t>;
    using Border = std::tuple<Line, Line, Line, Line>; // left, right, top, bottom
    std::vector<std::string> numberFormats;
    std::vector<Font> fonts{{false, 11.0, 0u}};
    std::vector<std::uint32_t> fills;
    std::vector<Border> borders{{Line::None, Line::None, Line::None, Line::None}};
    struct Xf {
        std::size_t numFmt, font, fill, border;
        bool wrap;
        VAlign vertical;
    };
    std::vector<Xf> xfs;
    for (const CellFormat& f : m_list) {
        Xf x{};
        if (f.numberFormat == "@")
            x.numFmt = 49;
        else if (f.numberFormat != "General")
            x.numFmt = 164 + indexIn(numberFormats, f.numberFormat);
        x.font = indexIn(fonts, Font{f.bold, f.fontSize, f.fontColor});
        x.fill = f.fill ? 2 + indexIn(fills, *f.fill) : 0;
        x.border = indexIn(borders, Border{f.left, f.right, f.top, f.bottom});
        x.wrap = f.wrap;
        x.vertical = f.vertical;
        xfs.push_back(x);
    }

    std::string out;
    XmlStream xml([&](std::string_view chunk) { out.append(chunk); });
    xml.raw(kDeclaration).raw("<styleSheet xmlns=\"").raw(kMainNs).raw("\">");
    if (!numberFormats.empty()) {
        xml.raw("<numFmts count=\"").number(std::uint64_t{numberFormats.size()}).raw("\">");
        for (std::size_t i = 0; i < numberFormats.size(); ++i)
            xml.raw("<numFmt numFmtId=\"")
                .number(std::uint64_t{164 + i})
                .raw("\" formatCode=\"")
                .attr(numberFormats[i])
                .raw("\"/>");
        xml.raw("</numFmts>");
    }
    xml.raw("<fonts count=\"").number(std::uint64_t{fonts.size()}).raw("\">");
    for (const auto& [bold, size, colour] : fonts) {
        xml.raw("<font>");
        if (bold)
            xml.raw("<b/>");
        xml.raw("<sz val=\"").number(size).raw("\"/>");
        if (colour != 0)
            xml.raw("<color rgb=\"").raw(colourHex(colour)).raw("\"/>");
        else
            xml.raw("<color theme=\"1\"/>");
        xml.raw("<name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>");
    }
    xml.raw("</fonts><fills count=\"").number(std::uint64_t{2 + fills.size()}).raw("\">");
    xml.raw("<fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
            "patternType=\"gray125\"/></fill>");
    for (const std::uint32_t fill : fills)
        xml.raw("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"")
            .raw(colourHex(fill))
            .raw("\"/><bgColor indexed=\"64\"/></patternFill></fill>");
    xml.raw("</fills><borders count=\"").number(std::uint64_t{borders.size()}).raw("\">");
    for (const auto& [left, right, top, bottom] : borders) {
        xml.raw("<border>");
        for (const auto& [side, line] : {std::pair<std::string_view, Line>{"left", left},
                                         {"right", right},
                                         {"top", top},
                                         {"bottom", bottom}}) {
            xml.raw('<').raw(side);
            if (line == Line::None) {
                xml.raw("/>");
                continue;
            }
            xml.raw(" style=\"").raw(line == Line::Thin ? "thin" : "medium").raw("\"><color auto=\"1\"/></");
            xml.raw(side).raw('>');
        }
        xml.raw("<diagonal/></border>");
    }
    xml.raw(
           "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs><cellXfs count=\"")
        .number(std::uint64_t{xfs.size()})
        .raw("\">");
    for (const Xf& x : xfs) {
        xml.raw("<xf numFmtId=\"").number(std::uint64_t{x.numFmt});
        xml.raw("\" fontId=\"").number(std::uint64_t{x.font});
        xml.raw("\" fillId=\"").number(std::uint64_t{x.fill});
        xml.raw("\" borderId=\"").number(std::uint64_t{x.border}).raw("\" xfId=\"0\"");
        if (x.numFmt != 0)
            xml.raw(" applyNumberFormat=\"1\"");
        if (x.font != 0)
            xml.raw(" applyFont=\"1\"");
        if (x.fill != 0)
            xml.raw(" applyFill=\"1\"");
        if (x.border != 0)
            xml.raw(" applyBorder=\"1\"");
        if (!x.wrap && x.vertical == VAlign::Bottom) {
            xml.raw("/>");
            continue;
        }
        xml.raw(" applyAlignment=\"1\"><alignment");
        if (x.vertical != VAlign::Bottom)
            xml.raw(" vertical=\"").raw(x.vertical == VAlign::Top ? "top" : "center").raw('"');
        if (x.wrap)
            xml.raw(" wrapText=\"1\"");
        xml.raw("/></xf>");
    }
    xml.raw("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
            "builtinId=\"0\"/></cellStyles>"
            "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
            "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
    xml.flush();
    return out;
}

} // namespace tw::sheet::xlsx_write
