#include "hosts/sheet/xlsx/read_xml.h"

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

std::string_view textOf(pugi::xml_node node, std::string& scratch) {
    std::string_view first;
    bool found = false, joined = false;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata)
            continue;
        if (!found) {
            first = c.value();
            found = true;
            continue;
        }
        if (!joined)
            scratch.assign(first);
        joined = true;
        scratch += c.value();
    }
    return joined ? std::string_view(scratch) : first;
}

std::string textOf(pugi::xml_node node) {
    std::string scratch;
    return std::string(textOf(node, scratch));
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
    std::string scratch;
    std::string s(textOf(child(item, "t"), scratch));
    eachChild(item, "r", [&](pugi::xml_node r) { s += textOf(child(r, "t"), scratch); });
    return unescapeXlsx(s);
}

} // namespace tw::sheet::xlsx_read
