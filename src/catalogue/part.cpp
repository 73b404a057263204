#include "catalogue/part.h"

#include "common/blanks.h"
#include "common/errors.h"
#include "common/utf8.h"

#include <array>

namespace tw::catalogue {
namespace {

const std::array<FieldName, 9> kFields{{
    {Field::PartNumber, "Part Number", {"PartNumber", "Part No", "Part No.", "P/N", "PN", "Part"}},
    {Field::Class, "Class", {"Category", "Part Class"}},
    {Field::Value, "Value", {"Comment"}},
    {Field::Decal, "Decal", {"PartDecal", "Package", "Footprint", "PCB Decal"}},
    {Field::Manufacturer, "Manufacturer", {"Mfr", "Maker", "Manufacturer #1"}},
    {Field::Mpn, "MPN", {"Manufacturer Part Number", "Mfr P/N", "Mfr Part Number", "Manufacturer P/N"}},
    {Field::Supplier, "Supplier", {"Vendor", "Distributor"}},
    {Field::SupplierNumber,
     "Supplier Number",
     {"Supplier Part Number", "Supplier P/N", "Supplier No", "Vendor P/N", "Order Number"}},
    {Field::Description, "Description", {"Desc"}},
}};

bool sameName(std::string_view a, std::string_view b) {
    return upperCase(trimBlanks(a)) == upperCase(trimBlanks(b));
}

void appendJsonText(std::string& out, std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// The reader of the texts attributesText writes: an object whose members are all texts.
class JsonReader {
public:
    explicit JsonReader(std::string_view s) : m_s(s) {}

    std::vector<std::pair<std::string, std::string>> object() {
        std::vector<std::pair<std::string, std::string>> out;
        expect('{');
        if (peek() == '}') {
            ++m_at;
            return out;
        }
        for (;;) {
            std::string name = text();
            expect(':');
            out.emplace_back(std::move(name), text());
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            expect('}');
            return out;
        }
    }

private:
    char peek() {
        while (m_at < m_s.size() && (m_s[m_at] == ' ' || m_s[m_at] == '\n' || m_s[m_at] == '\t'))
            ++m_at;
        return m_at < m_s.size() ? m_s[m_at] : '\0';
    }
    void expect(char c) {
        if (peek() != c)
            throw Error("the parts catalogue holds attributes it cannot read: " + quoteForMessage(m_s));
        ++m_at;
    }
    unsigned hex4() {
        if (m_at + 4 > m_s.size())
            expect('?');
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_s[m_at++];
            v = v * 16 + static_cast<unsigned>(c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0');
        }
        return v;
    }
    std::string text() {
        expect('"');
        std::string out;
        while (m_at < m_s.size() && m_s[m_at] != '"') {
            const char c = m_s[m_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_s.size())
                break;
            const char e = m_s[m_at++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                char32_t cp = hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && m_s.substr(m_at, 2) == "\\u") {
                    m_at += 2;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4() - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                out += e;
            }
        }
        expect('"');
        return out;
    }

    std::string_view m_s;
    std::size_t m_at = 0;
};

} // namespace

std::span<const FieldName> fieldNames() {
    return kFields;
}

std::optional<Field> fieldOfHeading(std::string_view heading) {
    for (const FieldName& f : kFields) {
        if (sameName(heading, f.heading))
            return f.field;
        for (const auto other : f.otherNames)
            if (sameName(heading, other))
                return f.field;
    }
    return std::nullopt;
}

std::string& fieldOf(Part& p, Field f) {
    switch (f) {
    case Field::PartNumber:
        return p.partNumber;
    case Field::Class:
        return p.partClass;
    case Field::Value:
        return p.value;
    case Field::Decal:
        return p.decal;
    case Field::Manufacturer:
        return p.manufacturer;
    case Field::Mpn:
        return p.mpn;
    case Field::Supplier:
        return p.supplier;
    case Field::SupplierNumber:
        return p.supplierNumber;
    case Field::Description:
        return p.description;
    }
    return p.description;
}

const std::string& fieldOf(const Part& p, Field f) {
    return fieldOf(const_cast<Part&>(p), f);
}

std::optional<std::string> columnOf(const Part& p, std::string_view name) {
    if (const auto f = fieldOfHeading(name))
        return fieldOf(p, *f);
    for (const auto& [attribute, value] : p.attributes)
        if (sameName(attribute, name))
            return value;
    if (!p.supplier.empty() && sameName(p.supplier, name))
        return p.supplierNumber;
    return std::nullopt;
}

std::string attributesText(const std::vector<std::pair<std::string, std::string>>& attributes) {
    std::string out = "{";
    for (const auto& [name, value] : attributes) {
        if (out.size() > 1)
            out += ',';
        appendJsonText(out, name);
        out += ':';
        appendJsonText(out, value);
    }
    return out + "}";
}

std::vector<std::pair<std::string, std::string>> attributesFromText(std::string_view text) {
    if (text.empty())
        return {};
    return JsonReader(text).object();
}

} // namespace tw::catalogue
