#pragma once
// Reading the XML of an .xlsx part: elements and attributes by local name, whatever prefix the
// writer gave them, and the texts as Excel stores them.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace tw::sheet::xlsx_read {

std::string_view localName(const char* name);
// The first child element of node with the given local name; an empty node when none.
pugi::xml_node child(pugi::xml_node node, std::string_view name);
pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name);

// The children of node with the given local name, whatever prefix the writer gave them.
template <class F> void eachChild(pugi::xml_node node, std::string_view name, F&& f) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == name)
            f(c);
}

// An xsd:boolean attribute; absent when it is missing.
bool truth(pugi::xml_attribute a, bool absent);

// The text of an element as other readers take it: all its text and CDATA children, across the
// comments and instructions between them. A view of the one piece, or the pieces joined in
// scratch.
std::string_view textOf(pugi::xml_node node, std::string& scratch);
std::string textOf(pugi::xml_node node);

// The text of a string item: its <t>, then the runs of rich text (phonetic runs left out).
std::string itemText(pugi::xml_node item);

} // namespace tw::sheet::xlsx_read
