#include "hosts/sheet/xlsx_xml.h"

#include "common/utf8.h"

#include <charconv>

namespace tw::sheet::xlsx_read {
namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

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

pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (localName(a.name()) == name)
            return a;
    return {};
}

bool truth(pugi::xml_attribute a, bool absent) {
    if (!a)
        return absent;
    const std::string_view v = a.value();
    return v == "1" || v == "true";
}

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

std::string itemText(pugi::xml_node item) {
    if (const pugi::xml_node t = child(item, "t"))
        return unescapeXlsx(t.text().get());
    std::string s;
    eachChild(item, "r", [&](pugi::xml_node r) { s += child(r, "t").text().get(); });
    return unescapeXlsx(s);
}

} // namespace tw::sheet::xlsx_read
