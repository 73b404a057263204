// The document's edits on behalf of its parts: renames and attributes, each written into the
// lines that hold them.

#include "hosts/pads/document.h"

#include "common/errors.h"
#include "hosts/pads/line_tokens.h"

#include <algorithm>

namespace tw::pads {
namespace {

constexpr std::size_t kGateAttrsField = 11;

} // namespace

bool canNameAPart(std::string_view name) {
    return !name.empty() && name.find_first_of(" \t\r\n") == std::string_view::npos && !isNumber(name) &&
           name.front() != '"' && name.front() != '*' && !name.starts_with("@@@");
}

std::string Document::lineField(std::size_t line, std::size_t field) const {
    const auto t = fieldTexts(m_lines.text(line));
    return field < t.size() ? std::string(t[field]) : std::string();
}

void Document::setLineField(std::size_t line, std::size_t field, const std::string& text) {
    m_lines.setText({line}, replaceField(m_lines.text(line), field, text));
}

void Document::renamePinRefs(const std::string& from, const std::string& to) {
    for (PinRef& p : m_pinRefs)
        if (p.ref == from) {
            setLineField(p.line, p.field, to + "." + p.pin);
            p.ref = to;
        }
}

void Document::rename(Component& c, const std::string& newName) {
    if (newName == c.m_name)
        return;
    if (!canNameAPart(newName))
        throw HostError(name() + ": \"" + newName + "\" cannot be a designator");
    if (find(newName))
        throw HostError(name() + ": the name " + newName + " is already in use");
    const std::string old = c.m_name;
    if (kind() == DesignKind::Board) {
        setLineField(c.m_line, 0, newName);
        if (AttrBlock* b = ownBlock(c)) {
            m_lines.setText(b->header, "PART " + newName);
            const std::size_t index = m_partBlocks.at(old);
            m_partBlocks.erase(old);
            m_partBlocks.emplace(newName, index);
        }
        renamePinRefs(old, newName);
    } else {
        for (std::size_t g : c.m_gates) {
            const std::string gateName = lineField(m_gates[g].line, 0);
            const std::string suffix = splitGateSuffix(gateName).second;
            setLineField(m_gates[g].line, 0, newName + suffix);
            if (!suffix.empty())
                renamePinRefs(gateName, newName + suffix);
        }
        renamePinRefs(old, newName);
    }
    m_byName.erase(old);
    c.m_name = newName;
    m_byName.emplace(newName, &c);
    changed();
}

AttrBlock* Document::ownBlock(const Component& c) {
    return const_cast<AttrBlock*>(std::as_const(*this).ownBlock(c));
}

const AttrBlock* Document::ownBlock(const Component& c) const {
    const auto it = m_partBlocks.find(c.m_name);
    return it == m_partBlocks.end() ? nullptr : &m_attrBlocks[it->second];
}

const AttrBlock* Document::partTypeBlock(const Component& c) const {
    const auto it = m_typeBlocks.find(*c.m_partType);
    return it == m_typeBlocks.end() ? nullptr : &m_attrBlocks[it->second];
}

std::string_view Document::entryName(const AttrEntry& e) const {
    return splitAttributeLine(m_lines.text(e.line)).first;
}

std::vector<std::pair<std::string, std::string>> Document::attributes(const Component& c) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&](const std::vector<AttrEntry>& entries) {
        for (const AttrEntry& e : entries)
            if (std::none_of(out.begin(), out.end(),
                             [&](const auto& kv) { return equalsNoCase(kv.first, entryName(e)); })) {
                const auto [name, value] = splitAttributeLine(m_lines.text(e.line));
                out.emplace_back(name, value);
            }
    };
    if (kind() == DesignKind::Board) {
        if (const AttrBlock* b = ownBlock(c))
            add(b->entries);
        if (const AttrBlock* b = partTypeBlock(c))
            add(b->entries);
    } else {
        for (std::size_t g : c.m_gates)
            add(m_gates[g].attrs);
    }
    return out;
}

std::optional<std::string> Document::attribute(const Component& c, std::string_view attr) const {
    auto look = [&](const std::vector<AttrEntry>& entries) -> std::optional<std::string> {
        for (const AttrEntry& e : entries)
            if (equalsNoCase(entryName(e), attr))
                return std::string(splitAttributeLine(m_lines.text(e.line)).second);
        return std::nullopt;
    };
    if (kind() == DesignKind::Board) {
        if (const AttrBlock* b = ownBlock(c))
            if (auto v = look(b->entries))
                return v;
        if (const AttrBlock* b = partTypeBlock(c))
            return look(b->entries);
        return std::nullopt;
    }
    for (std::size_t g : c.m_gates)
        if (auto v = look(m_gates[g].attrs))
            return v;
    return std::nullopt;
}

void Document::deleteAttribute(Component& c, std::string_view attr) {
    bool found = false;
    auto drop = [&](std::vector<AttrEntry>& entries) {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const AttrEntry& e) { return equalsNoCase(entryName(e), attr); });
        if (it == entries.end())
            return false;
        m_lines.remove(it->line);
        entries.erase(it);
        return found = true;
    };
    if (kind() == DesignKind::Board) {
        if (AttrBlock* b = ownBlock(c))
            drop(b->entries);
    } else {
        for (std::size_t g : c.m_gates)
            if (drop(m_gates[g].attrs)) {
                const auto n = toInteger(lineField(m_gates[g].line, kGateAttrsField)).value_or(1);
                setLineField(m_gates[g].line, kGateAttrsField, std::to_string(std::max(0LL, n - 1)));
            }
    }
    if (!found)
        throw HostError(name() + ": " + c.m_name + " has no attribute \"" + quoteForMessage(attr) +
                        "\" of its own");
    changed();
}

void Document::addAttribute(Component& c, std::string_view attr, std::string_view value) {
    if (attr.empty() || attr.find('"') != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos)
        throw HostError(name() + ": \"" + quoteForMessage(attr) + "\" cannot be an attribute");
    const bool board = kind() == DesignKind::Board;
    auto setExisting = [&](std::vector<AttrEntry>& entries) {
        for (AttrEntry& e : entries)
            if (const std::string_view name = entryName(e); equalsNoCase(name, attr)) {
                m_lines.setText(e.line, attributeLine(name, value, !board));
                return true;
            }
        return false;
    };
    if (!board) {
        for (std::size_t g : c.m_gates)
            if (setExisting(m_gates[g].attrs))
                return changed();
        addGateAttribute(m_gates[c.m_gates.front()], attr, value);
        return changed();
    }
    AttrBlock* b = ownBlock(c);
    if (b && setExisting(b->entries))
        return changed();
    if (!b)
        b = &newPartBlock(c.m_name);
    const LineRef after = b->entries.empty() ? b->open : b->entries.back().line;
    b->entries.push_back({m_lines.insertAfter(after, attributeLine(attr, value, false))});
    changed();
}

void Document::addGateAttribute(GateRecord& g, std::string_view attr, std::string_view value) {
    const LineRef after = g.attrs.empty() ? LineRef{g.lastFixedLine} : g.attrs.back().line;
    const LineRef line = m_lines.insertAfter(after, attributeLine(attr, value, true));
    g.attrs.push_back({line});
    const auto n = toInteger(lineField(g.line, kGateAttrsField)).value_or(0);
    setLineField(g.line, kGateAttrsField, std::to_string(n + 1));
}

AttrBlock& Document::newPartBlock(const std::string& part) {
    if (!m_newBlockAnchor) {
        if (m_attrValuesClose) {
            m_newBlockAnchor = LineRef{*m_attrValuesClose - 1};
        } else {
            // No attribute values in the file yet: one *MISC* section of its own before *END*.
            LineRef anchor{m_endLine ? *m_endLine - 1 : m_lines.size() - 1};
            anchor = m_lines.insertAfter(anchor, "*MISC*      MISCELLANEOUS PARAMETERS");
            anchor = m_lines.insertAfter(anchor, "");
            anchor = m_lines.insertAfter(anchor, "ATTRIBUTE VALUES");
            anchor = m_lines.insertAfter(anchor, "{");
            const LineRef close = m_lines.insertAfter(anchor, "}");
            m_lines.insertAfter(close, "");
            m_newBlockAnchor = anchor;
        }
    }
    AttrBlock nb;
    nb.header = m_lines.insertAfter(*m_newBlockAnchor, "PART " + part);
    nb.open = m_lines.insertAfter(nb.header, "{");
    // The next new block follows this one, so the blocks stand in the order they were made.
    m_newBlockAnchor = m_lines.insertAfter(nb.open, "}");
    m_attrBlocks.push_back(std::move(nb));
    m_partBlocks[part] = m_attrBlocks.size() - 1;
    return m_attrBlocks.back();
}

} // namespace tw::pads
