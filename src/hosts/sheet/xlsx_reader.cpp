#include "hosts/sheet/xlsx.h"

#include "common/a1.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/utf8.h"
#include "hosts/sheet/workbook.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw::sheet {
namespace {

// Bounds for a hostile file, far above what a BOM workbook needs.
constexpr std::size_t kMaxPart = std::size_t{256} << 20; // one part, uncompressed
constexpr std::size_t kMaxTotal = std::size_t{1} << 30;  // all parts together
constexpr std::size_t kMaxElements = 32'000'000;         // XML elements of one part
constexpr std::size_t kMaxSheets = 4096;
constexpr std::size_t kMaxUnits = 16'777'216; // stored cells, rows and merges
constexpr std::size_t kMaxMergedCells = std::size_t{1} << 28;

std::string withCommas(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            s += ',';
        s += digits[i];
    }
    return s;
}

std::string_view localName(const char* name) {
    const std::string_view n(name);
    const auto colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == name)
            return c;
    return {};
}

// The children of node with the given local name, whatever prefix the writer gave them.
template <class F> void eachChild(pugi::xml_node node, std::string_view name, F&& f) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == name)
            f(c);
}

pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (localName(a.name()) == name)
            return a;
    return {};
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Excel writes characters XML cannot hold as "_xHHHH_".
std::string unescapeXlsx(std::string_view s) {
    if (s.find("_x") == std::string_view::npos)
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && isHex(s[i + 2]) && isHex(s[i + 3]) &&
            isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == '_') {
            unsigned code = 0;
            std::from_chars(s.data() + i + 2, s.data() + i + 6, code, 16);
            const bool usable = code < 0xD800 || code > 0xDFFF; // NUL too: the writer escapes it
            appendUtf8(out, usable ? static_cast<char32_t>(code) : U'\uFFFD');
            i += 6;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The text of a string item: one <t>, or the runs of rich text (phonetic runs left out).
std::string itemText(pugi::xml_node item) {
    if (const pugi::xml_node t = child(item, "t"))
        return unescapeXlsx(t.text().get());
    std::string s;
    eachChild(item, "r", [&](pugi::xml_node r) { s += child(r, "t").text().get(); });
    return unescapeXlsx(s);
}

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

// An XML part parsed in place: the bytes live as long as the tree.
struct XmlPart {
    std::string name;
    std::string bytes;
    pugi::xml_document doc;
};

class Reader final {
public:
    explicit Reader(std::filesystem::path file) : m_file(std::move(file)) {}
    ~Reader() {
        if (m_zip)
            zip_discard(m_zip);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::unique_ptr<Workbook> read() {
        openZip();
        const std::string workbookPart = officeDocument();
        XmlPart wb;
        if (!load(workbookPart, wb))
            failFile("not an xlsx file: it has no " + workbookPart);
        const pugi::xml_node root = wb.doc.document_element();
        if (localName(root.name()) != "workbook")
            fail(wb.name, "is not a workbook");
        const auto rels = relationships(workbookPart);
        readStyles(rels);
        readSharedStrings(rels);

        auto book = std::make_unique<Workbook>(m_file.filename().string(), 0);
        std::vector<std::pair<std::string, std::string>> sheets; // name, part ("" when not a worksheet)
        eachChild(child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
            if (sheets.size() == kMaxSheets)
                fail(wb.name, "lists more than " + withCommas(kMaxSheets) + " sheets");
            const std::string name = attribute(s, "name").value();
            const std::string id = attribute(s, "id").value();
            const auto it = rels.find(id);
            if (it == rels.end())
                fail(wb.name, "sheet \"" + name + "\" has no relationship \"" + id + "\"");
            const bool worksheet = it->second.type.ends_with("/worksheet");
            sheets.emplace_back(name, worksheet ? it->second.target : "");
        });
        if (sheets.empty())
            fail(wb.name, "lists no sheets");
        std::map<std::size_t, std::string> printTitles; // by the sheet's index from 0
        eachChild(child(root, "definedNames"), "definedName", [&](pugi::xml_node n) {
            // Only for printing: a name that does not say its sheet is passed over.
            const std::string_view id = attribute(n, "localSheetId").value();
            std::size_t sheet = 0;
            const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), sheet);
            if (std::string_view(attribute(n, "name").value()) == "_xlnm.Print_Titles" && ec == std::errc() &&
                end == id.data() + id.size() && !id.empty())
                printTitles[sheet] = n.text().get();
        });
        for (const auto& [name, part] : sheets) {
            const std::size_t index = book->sheetCount() + 1;
            book->addSheet(index);
            if (!isValidUtf8(name))
                fail(wb.name, "a sheet name is not UTF-8");
            try {
                book->renameSheet(index, name);
            } catch (const HostError& e) {
                fail(wb.name, e.what());
            }
            if (!part.empty())
                readSheet(part, book->sheet(index), printTitles[index - 1]);
        }
        std::size_t active = 0;
        if (const pugi::xml_node view = child(child(root, "bookViews"), "workbookView"))
            active = number(wb.name, attribute(view, "activeTab"), 0);
        book->activate(active < book->sheetCount() ? active + 1 : 1);
        book->setPath(m_file);
        book->markSaved();
        return book;
    }

private:
    struct Relationship {
        std::string type;
        std::string target;
    };

    [[noreturn]] void failFile(const std::string& why) const { throw Error(m_file.string() + ": " + why); }
    [[noreturn]] void fail(const std::string& part, const std::string& why) const {
        throw Error(m_file.string() + ": " + part + ": " + why);
    }

    void openZip() {
        std::error_code ec;
        if (!std::filesystem::exists(m_file, ec))
            failFile("cannot open: no such file");
        if (!std::filesystem::is_regular_file(m_file, ec))
            failFile("cannot open: not a file");
        if (std::filesystem::file_size(m_file, ec) == 0)
            failFile("not an xlsx file: the file is empty");
        int code = 0;
        m_zip = zip_open(m_file.c_str(), ZIP_RDONLY, &code);
        if (m_zip)
            return;
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        const std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        if (code == ZIP_ER_NOZIP)
            failFile("not an xlsx file: it is not a zip archive");
        if (code == ZIP_ER_INCONS)
            failFile("not an xlsx file: the zip archive is damaged (" + why + ")");
        failFile("cannot open: " + why);
    }

    // The bytes of a part, inflated under the size bounds; nothing when the part is missing.
    std::optional<std::string> readPart(const std::string& name) {
        const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        const auto idx = static_cast<zip_uint64_t>(index);
        zip_file_t* zf = zip_fopen_index(m_zip, idx, 0);
        if (!zf)
            fail(name, std::string("cannot be read: ") + zip_strerror(m_zip));
        std::string bytes;
        zip_stat_t st;
        if (zip_stat_index(m_zip, idx, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            bytes.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(st.size, kMaxPart)));
        std::array<char, 65536> chunk;
        for (;;) {
            const zip_int64_t n = zip_fread(zf, chunk.data(), chunk.size());
            if (n < 0) {
                const std::string why = zip_file_strerror(zf);
                zip_fclose(zf);
                fail(name, "is damaged: " + why);
            }
            if (n == 0)
                break;
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
            m_total += static_cast<std::size_t>(n);
            if (bytes.size() > kMaxPart || m_total > kMaxTotal) {
                zip_fclose(zf);
                fail(name, bytes.size() > kMaxPart ? "is larger than 256 MiB uncompressed"
                                                   : "the parts together exceed 1 GiB uncompressed");
            }
        }
        zip_fclose(zf);
        return bytes;
    }

    // Parses a part; false when it is missing.
    bool load(const std::string& name, XmlPart& part) {
        auto bytes = readPart(name);
        if (!bytes)
            return false;
        part.name = name;
        part.bytes = std::move(*bytes);
        const std::string_view b(part.bytes);
        // No part of an xlsx has a DOCTYPE; refusing it means no entity is ever expanded.
        if (b.find("<!DOCTYPE") != std::string_view::npos || b.find("<!ENTITY") != std::string_view::npos)
            fail(name, "has a DOCTYPE or entity declaration, which an xlsx never has");
        if (static_cast<std::size_t>(std::count(b.begin(), b.end(), '<')) > kMaxElements)
            fail(name, "has more than " + withCommas(kMaxElements) + " XML elements");
        const pugi::xml_parse_result res = part.doc.load_buffer_inplace(
            part.bytes.data(), part.bytes.size(),
            pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype);
        if (!res)
            fail(name, std::string("malformed XML at byte ") + std::to_string(res.offset) + ": " +
                           res.description());
        // The same for a part in UTF-16, which the byte search above cannot see.
        for (pugi::xml_node n = part.doc.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_doctype)
                fail(name, "has a DOCTYPE or entity declaration, which an xlsx never has");
        return true;
    }

    static std::string folderOf(const std::string& part) {
        const auto slash = part.rfind('/');
        return slash == std::string::npos ? "" : part.substr(0, slash + 1);
    }

    // A relationship target as a part name: relative to the source's folder, ".." resolved.
    static std::string resolve(const std::string& folder, const std::string& target) {
        const std::string joined = target.starts_with('/') ? target.substr(1) : folder + target;
        std::vector<std::string> segments;
        std::size_t start = 0;
        while (start <= joined.size()) {
            const auto slash = std::min(joined.find('/', start), joined.size());
            const std::string seg = joined.substr(start, slash - start);
            if (seg == "..") {
                if (!segments.empty())
                    segments.pop_back();
            } else if (!seg.empty() && seg != ".") {
                segments.push_back(seg);
            }
            start = slash + 1;
        }
        std::string out;
        for (const auto& s : segments) {
            if (!out.empty())
                out += '/';
            out += s;
        }
        return out;
    }

    std::map<std::string, Relationship> relationships(const std::string& source) {
        const auto folder = folderOf(source);
        const std::string relsPart = folder + "_rels/" + source.substr(folder.size()) + ".rels";
        std::map<std::string, Relationship> rels;
        XmlPart part;
        if (!load(relsPart, part))
            return rels;
        eachChild(part.doc.document_element(), "Relationship", [&](pugi::xml_node r) {
            if (std::string_view(r.attribute("TargetMode").value()) == "External")
                return;
            rels[r.attribute("Id").value()] = {r.attribute("Type").value(),
                                               resolve(folder, r.attribute("Target").value())};
        });
        return rels;
    }

    std::string officeDocument() {
        for (const auto& [id, r] : relationships(""))
            if (r.type.ends_with("/officeDocument"))
                return r.target;
        return "xl/workbook.xml";
    }

    static std::string partOfType(const std::map<std::string, Relationship>& rels, std::string_view type,
                                  const char* fallback) {
        for (const auto& [id, r] : rels)
            if (r.type.ends_with(type))
                return r.target;
        return fallback;
    }

    std::size_t number(const std::string& part, pugi::xml_attribute a, std::size_t fallback) const {
        if (!a)
            return fallback;
        const std::string_view s = a.value();
        std::size_t n = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || end != s.data() + s.size())
            fail(part, std::string("attribute ") + a.name() + "=\"" + std::string(s) + "\" is not a count");
        return n;
    }

    static bool truth(pugi::xml_attribute a, bool absent) {
        if (!a)
            return absent;
        const std::string_view v = a.value();
        return v == "1" || v == "true";
    }

    static std::optional<std::uint32_t> color(pugi::xml_node c) {
        const std::string_view v = attribute(c, "rgb").value();
        if (v.size() != 6 && v.size() != 8)
            return std::nullopt;
        std::uint32_t argb = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), argb, 16);
        if (ec != std::errc() || end != v.data() + v.size())
            return std::nullopt;
        return rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }

    static Line line(pugi::xml_node side) {
        const std::string_view s = attribute(side, "style").value();
        if (s.empty() || s == "none")
            return Line::None;
        if (s.starts_with("medium") || s == "thick" || s == "double")
            return Line::Medium;
        return Line::Thin;
    }

    void readStyles(const std::map<std::string, Relationship>& rels) {
        m_xfs.assign(1, CellFormat{});
        XmlPart part;
        if (!load(partOfType(rels, "/styles", "xl/styles.xml"), part))
            return;
        const std::string& name = part.name;
        const pugi::xml_node root = part.doc.document_element();

        std::unordered_map<std::size_t, std::string> numFmts;
        for (const auto& b : kBuiltinFormats)
            numFmts[b.id] = b.code;
        eachChild(child(root, "numFmts"), "numFmt", [&](pugi::xml_node f) {
            numFmts[number(name, attribute(f, "numFmtId"), 0)] = attribute(f, "formatCode").value();
        });

        std::vector<Font> fonts;
        eachChild(child(root, "fonts"), "font", [&](pugi::xml_node f) {
            Font font;
            if (const pugi::xml_node b = child(f, "b"))
                font.bold = truth(attribute(b, "val"), true);
            if (const pugi::xml_node sz = child(f, "sz")) {
                const auto size = parsePlainDecimal(attribute(sz, "val").value());
                if (!size || *size < 1 || *size > 409)
                    fail(name, std::string("font size \"") + attribute(sz, "val").value() +
                                   "\" is not one Excel has");
                font.size = *size;
            }
            if (const auto c = color(child(f, "color")))
                font.color = *c;
            fonts.push_back(font);
        });

        std::vector<std::optional<std::uint32_t>> fills;
        eachChild(child(root, "fills"), "fill", [&](pugi::xml_node f) {
            const pugi::xml_node p = child(f, "patternFill");
            const bool solid = std::string_view(attribute(p, "patternType").value()) == "solid";
            fills.push_back(solid ? color(child(p, "fgColor")) : std::nullopt);
        });

        std::vector<std::array<Line, 4>> borders;
        eachChild(child(root, "borders"), "border", [&](pugi::xml_node b) {
            borders.push_back({line(child(b, "top")), line(child(b, "bottom")), line(child(b, "left")),
                               line(child(b, "right"))});
        });

        m_xfs.clear();
        std::size_t index = 0;
        eachChild(child(root, "cellXfs"), "xf", [&](pugi::xml_node x) {
            auto pick = [&](const char* what, std::size_t id, std::size_t count) {
                if (id >= count && !(id == 0 && count == 0))
                    fail(name, "cell format " + std::to_string(index) + " refers to " + what + " " +
                                   std::to_string(id) + ", the file has " + std::to_string(count));
                return id < count;
            };
            CellFormat f;
            const auto nf = numFmts.find(number(name, attribute(x, "numFmtId"), 0));
            f.numberFormat = nf != numFmts.end() ? nf->second : "General";
            const std::size_t font = number(name, attribute(x, "fontId"), 0);
            if (pick("font", font, fonts.size())) {
                f.bold = fonts[font].bold;
                f.fontSize = fonts[font].size;
                f.fontColor = fonts[font].color;
            }
            const std::size_t fill = number(name, attribute(x, "fillId"), 0);
            if (pick("fill", fill, fills.size()))
                f.fill = fills[fill];
            const std::size_t border = number(name, attribute(x, "borderId"), 0);
            if (pick("border", border, borders.size())) {
                const auto& b = borders[border];
                f.top = b[0], f.bottom = b[1], f.left = b[2], f.right = b[3];
            }
            f.wrap = truth(attribute(child(x, "alignment"), "wrapText"), false);
            if (!isValidUtf8(f.numberFormat))
                fail(name, "a number format is not UTF-8");
            m_xfs.push_back(std::move(f));
            ++index;
        });
        if (m_xfs.empty())
            m_xfs.assign(1, CellFormat{});
    }

    void readSharedStrings(const std::map<std::string, Relationship>& rels) {
        XmlPart part;
        if (!load(partOfType(rels, "/sharedStrings", "xl/sharedStrings.xml"), part))
            return;
        eachChild(part.doc.document_element(), "si", [&](pugi::xml_node si) {
            m_strings.push_back(itemText(si));
            if (!isValidUtf8(m_strings.back()))
                fail(part.name, "string " + std::to_string(m_strings.size() - 1) + " is not UTF-8");
        });
    }

    // The format a style attribute names; where says who names it, for the message.
    template <class Where>
    const CellFormat& xf(const std::string& part, pugi::xml_attribute s, Where&& where) const {
        const std::size_t id = number(part, s, 0);
        if (id >= m_xfs.size())
            fail(part, where() + " uses cell format " + std::to_string(id) + ", the file has " +
                           std::to_string(m_xfs.size()));
        return m_xfs[id];
    }

    void spend(const std::string& part, std::size_t units) {
        m_units += units;
        if (m_units > kMaxUnits)
            fail(part, "the workbook holds more than " + withCommas(kMaxUnits) + " cells and rows");
    }

    static void setAll(Worksheet& ws, const RangeRef& r, const CellFormat& f) {
        ws.changeFormat(r, [&f](CellFormat& x) { x = f; });
    }

    void readSheet(const std::string& partName, Worksheet& ws, const std::string& printTitles) {
        XmlPart part;
        if (!load(partName, part))
            fail(partName, "is missing");
        const std::string& name = part.name;
        const pugi::xml_node root = part.doc.document_element();
        if (localName(root.name()) != "worksheet")
            fail(name, "is not a worksheet");

        // Cells without a style of their own look like format 0.
        if (m_xfs[0] != CellFormat{})
            setAll(ws, {{1, 1}, {kMaxRows, kMaxCols}}, m_xfs[0]);
        readColumns(part, child(root, "cols"), ws);
        readCells(part, child(root, "sheetData"), ws);

        std::size_t merged = 0;
        eachChild(child(root, "mergeCells"), "mergeCell", [&](pugi::xml_node m) {
            const std::string ref = attribute(m, "ref").value();
            const auto r = parseRange(ref);
            if (!r)
                fail(name, "merge \"" + ref + "\" is not a range of the sheet");
            if (r->rows() * r->cols() < 2)
                return;
            spend(name, 1);
            merged += r->rows() * r->cols();
            if (merged > kMaxMergedCells)
                fail(name, "the merges cover more than " + withCommas(kMaxMergedCells) + " cells");
            ws.storeMerge(*r);
        });
        if (const pugi::xml_node f = child(root, "autoFilter")) {
            const std::string ref = attribute(f, "ref").value();
            const auto r = parseRange(ref);
            if (!r)
                fail(name, "auto filter \"" + ref + "\" is not a range of the sheet");
            ws.setAutoFilter(*r);
        }
        const pugi::xml_node hf = child(root, "headerFooter");
        if (auto setup = recordedPageSetup(attribute(child(root, "pageSetup"), "paperSize").value(),
                                           child(hf, "oddHeader").text().get(),
                                           child(hf, "oddFooter").text().get(), printTitles))
            ws.setPageSetup(std::move(*setup));
    }

    // Excel's column width in characters from the stored width, for 7-pixel digits.
    static double characters(double stored) {
        const double pixels = std::floor((256 * stored + std::floor(128.0 / 7)) / 256 * 7);
        const double chars = pixels <= 12 ? pixels / 12 : (pixels - 5) / 7;
        return std::round(chars * 100) / 100;
    }

    void readColumns(const XmlPart& part, pugi::xml_node cols, Worksheet& ws) {
        const std::string& name = part.name;
        struct Column {
            double width = -1; // none
            std::size_t style = 0;
            bool styled = false;
        };
        std::vector<Column> columns;
        std::size_t covered = 0;
        eachChild(cols, "col", [&](pugi::xml_node c) {
            const std::size_t first = number(name, attribute(c, "min"), 0);
            const std::size_t last = number(name, attribute(c, "max"), first);
            if (first < 1 || last < first || last > kMaxCols)
                fail(name, "column entry " + std::to_string(first) + ".." + std::to_string(last) +
                               " lies outside the sheet");
            // Entries never overlap in a sound file; this bounds the work for one that does.
            covered += last - first + 1;
            if (covered > kMaxCols)
                fail(name, "its column entries overlap");
            std::optional<double> w;
            if (truth(attribute(c, "hidden"), false)) {
                w = 0;
            } else if (const pugi::xml_attribute a = attribute(c, "width")) {
                const auto stored = parsePlainDecimal(a.value());
                if (!stored || *stored < 0 || characters(*stored) > 255)
                    fail(name, std::string("column width \"") + a.value() + "\" is not one Excel has");
                w = characters(*stored);
            }
            const pugi::xml_attribute s = attribute(c, "style");
            if (s)
                xf(name, s, [&] { return "column " + columnLetters(first); }); // checks the id
            if (columns.size() <= last)
                columns.resize(last + 1);
            for (std::size_t col = first; col <= last; ++col) {
                if (w)
                    columns[col].width = *w;
                if (s)
                    columns[col].style = number(name, s, 0), columns[col].styled = true;
            }
        });
        for (std::size_t col = 1; col < columns.size(); ++col)
            if (columns[col].width >= 0 && columns[col].width != kDefaultColumnWidth)
                ws.setColumnWidth(col, columns[col].width);
        // Runs of columns with one style: the whole sheet when they span every column.
        std::size_t start = 1;
        for (std::size_t col = 2; col <= columns.size(); ++col) {
            if (col < columns.size() && columns[col].styled == columns[start].styled &&
                columns[col].style == columns[start].style)
                continue;
            if (columns[start].styled)
                setAll(ws, {{1, start}, {kMaxRows, col - 1}}, m_xfs[columns[start].style]);
            start = col;
        }
    }

    Value cellValue(const std::string& name, pugi::xml_node c, CellRef at) const {
        auto where = [at] { return "cell " + cellAddress(at); };
        const std::string_view type = attribute(c, "t").value();
        const pugi::xml_node v = child(c, "v");
        const char* text = v.text().get();
        if (type == "inlineStr")
            return textValue(name, itemText(child(c, "is")), at);
        if (!v)
            return Value();
        if (type.empty() || type == "n") {
            const auto n = parsePlainDecimal(text);
            if (!n || !std::isfinite(*n))
                fail(name, where() + ": \"" + text + "\" is not a number");
            return Value(*n);
        }
        if (type == "s") {
            std::size_t index = 0;
            const std::string_view s(text);
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
            if (ec != std::errc() || end != s.data() + s.size() || index >= m_strings.size())
                fail(name, where() + " refers to shared string \"" + std::string(s) + "\", the file has " +
                               std::to_string(m_strings.size()));
            return m_strings[index].empty() ? Value() : Value(m_strings[index]);
        }
        if (type == "b") {
            const std::string_view s(text);
            if (s != "0" && s != "1" && s != "true" && s != "false")
                fail(name, where() + ": \"" + std::string(s) + "\" is not a truth value");
            return Value(s == "1" || s == "true");
        }
        if (type == "str" || type == "e" || type == "d")
            return textValue(name, unescapeXlsx(text), at);
        fail(name, where() + ": unknown cell type \"" + std::string(type) + "\"");
    }

    Value textValue(const std::string& name, std::string s, CellRef at) const {
        if (!isValidUtf8(s))
            fail(name, "cell " + cellAddress(at) + ": the text is not UTF-8");
        return s.empty() ? Value() : Value(std::move(s));
    }

    void readCells(const XmlPart& part, pugi::xml_node data, Worksheet& ws) {
        const std::string& name = part.name;
        std::size_t row = 0;
        for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
            if (r.type() != pugi::node_element || localName(r.name()) != "row")
                continue;
            row = number(name, attribute(r, "r"), row + 1);
            if (row < 1 || row > kMaxRows)
                fail(name, "row " + std::to_string(row) + " lies outside the sheet");
            if (truth(attribute(r, "customFormat"), false)) {
                spend(name, 1);
                setAll(ws, {{row, 1}, {row, kMaxCols}},
                       xf(name, attribute(r, "s"), [row] { return "row " + std::to_string(row); }));
            }
            std::size_t col = 0;
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element || localName(c.name()) != "c")
                    continue;
                CellRef at{row, col + 1};
                if (const pugi::xml_attribute ref = attribute(c, "r")) {
                    const auto parsed = parseCell(ref.value());
                    if (!parsed)
                        fail(name, std::string("cell reference \"") + ref.value() +
                                       "\" is not a cell of the sheet");
                    at = *parsed;
                } else if (at.col > kMaxCols) {
                    fail(name, "row " + std::to_string(row) + " has more cells than the sheet has columns");
                }
                col = at.col;
                const std::size_t rowsBefore = ws.storedRows(), colsBefore = ws.storedCols(at.row);
                ws.storeValue(at.row, at.col, cellValue(name, c, at));
                const CellFormat& f = xf(name, attribute(c, "s"), [at] { return "cell " + cellAddress(at); });
                if (ws.format(at.row, at.col) != f)
                    ws.setFormat(at.row, at.col, f);
                // What the cell made the sheet store; one cell adds at most a column and the rows above.
                spend(name, ws.storedRows() - rowsBefore + ws.storedCols(at.row) - colsBefore);
            }
        }
    }

    std::filesystem::path m_file;
    zip_t* m_zip = nullptr;
    std::size_t m_total = 0;
    std::size_t m_units = 0;
    std::vector<CellFormat> m_xfs;
    std::vector<std::string> m_strings;
};

} // namespace

std::unique_ptr<Workbook> openXlsx(const std::filesystem::path& path) {
    Reader reader(path);
    return reader.read();
}

} // namespace tw::sheet
