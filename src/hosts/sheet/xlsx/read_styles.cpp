#include "hosts/sheet/xlsx/read_styles.h"

#include "common/number_text.h"
#include "common/utf8.h"
#include "hosts/sheet/xlsx/read_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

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

VAlign verticalOf(pugi::xml_node alignment) {
    const std::string_view v = attribute(alignment, "vertical").value();
    return v == "top" ? VAlign::Top : v == "center" ? VAlign::Center : VAlign::Bottom;
}

// The tables of the styles part the cell formats refer to.
constexpr std::array<const char*, 4> kTables{"numFmts", "fonts", "fills", "borders"};

} // namespace

std::size_t CellFormats::EntryHash::operator()(const Entry& e) const noexcept {
    std::size_t h = e.numberFormat;
    for (const std::size_t v : {std::size_t{e.font}, std::size_t{e.fill}, std::size_t{e.border},
                                std::size_t{e.wrap}, static_cast<std::size_t>(e.vertical)})
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

void CellFormats::readTables(const Package& package, const std::string& part, pugi::xml_node root) {
    for (const auto& b : kBuiltinFormats) {
        m_codeIds[b.id] = static_cast<std::uint32_t>(m_codes.size());
        m_codes.emplace_back(b.code);
    }
    eachChild(child(root, "numFmts"), "numFmt", [&](pugi::xml_node f) {
        const std::size_t id = package.number(part, attribute(f, "numFmtId"), 0);
        const std::string code = attribute(f, "formatCode").value();
        // Saved again, it would make the part one no reader takes.
        if (!isXmlText(code))
            package.fail(part, "number format " + std::to_string(id) + " holds a character XML cannot carry");
        m_codeIds[id] = static_cast<std::uint32_t>(m_codes.size());
        m_codes.push_back(code);
    });
    eachChild(child(root, "fonts"), "font", [&](pugi::xml_node f) {
        Font font;
        if (const pugi::xml_node b = child(f, "b"))
            font.bold = truth(attribute(b, "val"), true);
        if (const pugi::xml_node sz = child(f, "sz")) {
            const auto size = parsePlainDecimal(attribute(sz, "val").value());
            if (!size || *size < 1 || *size > 409)
                package.fail(part, std::string("font size \"") + attribute(sz, "val").value() +
                                       "\" is not one Excel has");
            font.size = *size;
        }
        if (const auto c = color(child(f, "color")))
            font.color = *c;
        m_fonts.push_back(font);
    });
    eachChild(child(root, "fills"), "fill", [&](pugi::xml_node f) {
        const pugi::xml_node p = child(f, "patternFill");
        const bool solid = std::string_view(attribute(p, "patternType").value()) == "solid";
        m_fills.push_back(solid ? color(child(p, "fgColor")) : std::nullopt);
    });
    eachChild(child(root, "borders"), "border", [&](pugi::xml_node b) {
        m_borders.push_back({line(child(b, "top")), line(child(b, "bottom")), line(child(b, "left")),
                             line(child(b, "right"))});
    });
}

std::uint32_t CellFormats::refers(const Package& package, const std::string& part, std::size_t index,
                                  const char* what, std::size_t id, std::size_t count) const {
    if (id == 0 && count == 0)
        return kNone;
    if (id >= count)
        package.fail(part, "cell format " + std::to_string(index) + " refers to " + what + " " +
                               std::to_string(id) + ", the file has " + std::to_string(count));
    return static_cast<std::uint32_t>(id);
}

void CellFormats::readFormats(const Package& package, const std::string& part, pugi::xml_node list) {
    eachChild(list, "xf", [&](pugi::xml_node x) {
        const std::size_t index = m_formats.size();
        const pugi::xml_node alignment = child(x, "alignment");
        const auto code = m_codeIds.find(package.number(part, attribute(x, "numFmtId"), 0));
        const Entry e{code != m_codeIds.end() ? code->second : 0,
                      refers(package, part, index, "font", package.number(part, attribute(x, "fontId"), 0),
                             m_fonts.size()),
                      refers(package, part, index, "fill", package.number(part, attribute(x, "fillId"), 0),
                             m_fills.size()),
                      refers(package, part, index, "border",
                             package.number(part, attribute(x, "borderId"), 0), m_borders.size()),
                      truth(attribute(alignment, "wrapText"), false),
                      verticalOf(alignment)};
        const auto [it, added] = m_entryIds.try_emplace(e, static_cast<std::uint32_t>(m_entries.size()));
        if (added) {
            if (!isValidUtf8(m_codes[e.numberFormat]))
                package.fail(part, "a number format is not UTF-8");
            m_entries.push_back(e);
        }
        m_formats.push_back(it->second);
    });
}

void CellFormats::done() {
    std::unordered_map<Entry, std::uint32_t, EntryHash>().swap(m_entryIds);
    m_formats.shrink_to_fit();
    m_entries.shrink_to_fit();
}

const CellFormat& CellFormats::operator[](std::size_t i) {
    if (m_formats.empty())
        return m_plain;
    if (m_built.size() < m_entries.size())
        m_built.resize(m_entries.size());
    std::uint32_t& built = m_built[m_formats[i]];
    if (built == 0) {
        const Entry& e = m_entries[m_formats[i]];
        CellFormat f;
        f.numberFormat = m_codes[e.numberFormat];
        if (e.font != kNone) {
            f.bold = m_fonts[e.font].bold;
            f.fontSize = m_fonts[e.font].size;
            f.fontColor = m_fonts[e.font].color;
        }
        if (e.fill != kNone)
            f.fill = m_fills[e.fill];
        if (e.border != kNone) {
            const Borders& b = m_borders[e.border];
            f.top = b[0], f.bottom = b[1], f.left = b[2], f.right = b[3];
        }
        f.wrap = e.wrap;
        f.vertical = e.vertical;
        m_made.push_back(std::move(f));
        built = static_cast<std::uint32_t>(m_made.size());
    }
    return m_made[built - 1];
}

CellFormats readStyles(Package& package, const Relationships& workbookRels, const PartsReading& reading) {
    CellFormats formats;
    readListPart(
        package, partOfType(workbookRels, "/styles", "xl/styles.xml"), kCellFormats, reading,
        [&](PartPieces& pieces) {
            XmlPart part;
            pieces.head(part);
            const pugi::xml_node head = part.doc.document_element();
            formats.readTables(package, part.name, head);
            std::array<bool, kTables.size()> first{};
            for (std::size_t t = 0; t < kTables.size(); ++t)
                first[t] = child(head, kTables[t]);
            // The tables come before the formats, which refer to them. Where one does not, what a
            // format seems to lack is known to be lacking only once the rest is read.
            const bool tablesFirst = std::find(first.begin(), first.end(), false) == first.end();
            std::exception_ptr lacking;
            while (pieces.nextItems(part)) {
                try {
                    if (!lacking)
                        formats.readFormats(package, part.name, pieces.list(part));
                } catch (const Error&) {
                    if (tablesFirst)
                        throw;
                    lacking = std::current_exception();
                }
            }
            pieces.skeleton(part);
            for (std::size_t t = 0; t < kTables.size(); ++t)
                if (!first[t] && child(part.doc.document_element(), kTables[t]))
                    throw NotInPieces{};
            if (lacking)
                std::rethrow_exception(lacking);
        },
        [&] { formats = CellFormats(); },
        [&](const XmlPart& part) {
            const pugi::xml_node root = part.doc.document_element();
            formats.readTables(package, part.name, root);
            formats.readFormats(package, part.name, child(root, "cellXfs"));
        });
    formats.done();
    return formats;
}

} // namespace tw::sheet::xlsx_read
