#include "hosts/sheet/xlsx/read_xml.h"

#include "hosts/sheet/xlsx/xlsx_text.h"

namespace tw::sheet::xlsx_read {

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

std::string itemText(pugi::xml_node item) {
    std::string scratch;
    std::string s(textOf(child(item, "t"), scratch));
    eachChild(item, "r", [&](pugi::xml_node r) { s += textOf(child(r, "t"), scratch); });
    return unescapeXlsx(s);
}

} // namespace tw::sheet::xlsx_read
