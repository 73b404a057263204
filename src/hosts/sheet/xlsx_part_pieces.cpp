#include "hosts/sheet/xlsx_part_pieces.h"

#include "hosts/sheet/xlsx_xml.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace tw::sheet::xlsx_read {
namespace {

// Items are parsed this many bytes at a time, give or take an item.
constexpr std::size_t kChunk = std::size_t{256} << 10;
constexpr std::size_t kLongestWord = 9; // "<!DOCTYPE"

// What pugixml takes as a character of a name.
bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == ':' || c == '-' || c == '.';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What may follow the name in a start tag.
bool endsName(char c) {
    return isSpace(c) || c == '>' || c == '/';
}

// "<!" is rare in a worksheet and '!' rarer than '<', so the search goes by the '!'.
bool hasDeclaration(std::string_view s) {
    for (std::size_t p = s.find('!', 1); p != std::string_view::npos; p = s.find('!', p + 1))
        if (s[p - 1] == '<' &&
            (s.substr(p + 1).starts_with("DOCTYPE") || s.substr(p + 1).starts_with("ENTITY")))
            return true;
    return false;
}

} // namespace

bool PartPieces::more() {
    const std::string_view block = m_stream.next();
    if (block.empty())
        return false;
    // A part read whole refuses a declaration and stops at a NUL; neither is followed here.
    if (block.find('\0') != std::string_view::npos || hasDeclaration(block) ||
        hasDeclaration(m_carry + std::string(block.substr(0, kLongestWord))))
        throw NotInPieces{};
    m_carry.assign(block.substr(block.size() - std::min(block.size(), kLongestWord - 1)));
    m_elements += static_cast<std::size_t>(std::count(block.begin(), block.end(), '<'));
    // The elements of a part read whole are bounded for its tree's sake; in pieces a tree is a
    // piece's, and what is kept is bounded by the cells.
    if (m_elements > kMaxPiecesElements)
        throw NotInPieces{};
    m_buf.append(block);
    return true;
}

void PartPieces::parse(XmlPart& out, pugi::xml_encoding encoding) const {
    out.name = m_name;
    const pugi::xml_parse_result res =
        out.doc.load_buffer_inplace(out.bytes.data(), out.bytes.size(), kParseOptions, encoding);
    if (!res || res.encoding != pugi::encoding_utf8)
        throw NotInPieces{};
}

std::size_t PartPieces::listStart() {
    const std::string_view buf(m_buf);
    const std::string_view list = m_shape.list;
    for (std::size_t p = buf.find(list, m_searched); p != std::string_view::npos; p = buf.find(list, p + 1)) {
        const std::size_t after = p + list.size();
        if (after == buf.size()) {
            m_searched = p;
            return std::string_view::npos;
        }
        std::size_t start = p;
        while (start > 0 && isNameChar(buf[start - 1]))
            --start;
        if (start > 0 && buf[start - 1] == '<' && (start == p || buf[p - 1] == ':') && endsName(buf[after]))
            return start - 1;
    }
    m_searched = buf.size() - std::min(buf.size(), list.size());
    return std::string_view::npos;
}

void PartPieces::head(XmlPart& out) {
    std::size_t start = listStart();
    while (start == std::string::npos) {
        if (!more())
            throw NotInPieces{};
        start = listStart();
    }
    std::size_t i = start + 1;
    while (i < m_buf.size() && isNameChar(m_buf[i]))
        ++i;
    m_table = m_buf.substr(start + 1, i - start - 1);
    // The start tag ends at the first '>' outside a quoted value.
    for (char quote = 0;; ++i) {
        if (i == m_buf.size() && !more())
            throw NotInPieces{};
        const char c = m_buf[i];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            break;
    }
    m_head = m_buf.substr(0, start);
    m_open = m_buf.substr(start, i + 1 - start);
    m_buf.erase(0, i + 1);
    m_searched = 0;
    if (m_open.ends_with("/>"))
        m_itemsDone = true;
    else
        m_open.insert(m_open.size() - 1, "/");
    if (m_shape.isRoot) {
        m_root = m_table;
        out.bytes.assign(m_head).append(m_open);
        parse(out, pugi::encoding_auto);
        if (m_root != out.doc.document_element().name())
            throw NotInPieces{};
        return;
    }

    // The root's name: the first tag that is not a declaration, comment or instruction.
    std::size_t at = 0;
    for (;;) {
        at = m_head.find('<', at);
        if (at == std::string::npos || at + 1 == m_head.size())
            throw NotInPieces{};
        if (m_head.compare(at, 4, "<!--") == 0)
            at = m_head.find("-->", at);
        else if (m_head[at + 1] == '?')
            at = m_head.find("?>", at);
        else
            break;
        if (at == std::string::npos)
            throw NotInPieces{};
    }
    std::size_t end = at + 1;
    while (end < m_head.size() && isNameChar(m_head[end]))
        ++end;
    m_root = m_head.substr(at + 1, end - at - 1);
    if (m_root.empty())
        throw NotInPieces{};

    out.bytes.assign(m_head).append("</").append(m_root).append(">");
    parse(out, pugi::encoding_auto);
    // The list read is the root's first: one further up would have been found first.
    const pugi::xml_node root = out.doc.document_element();
    if (m_root != root.name() || child(root, m_shape.list))
        throw NotInPieces{};
}

std::size_t PartPieces::itemsEnd() {
    const std::string_view buf(m_buf);
    const std::string close = "</" + m_table;
    // Boyer-Moore-Horspool, as the '<' the end tag begins with begins every tag.
    const std::boyer_moore_horspool_searcher search(close.begin(), close.end());
    for (std::size_t from = std::min(m_searched, buf.size());;) {
        const auto hit = std::search(buf.begin() + static_cast<std::ptrdiff_t>(from), buf.end(), search);
        if (hit == buf.end())
            break;
        const auto p = static_cast<std::size_t>(hit - buf.begin());
        std::size_t after = p + close.size();
        while (after < buf.size() && isSpace(buf[after]))
            ++after;
        if (after == buf.size()) {
            m_searched = p;
            return std::string_view::npos;
        }
        if (buf[after] == '>') {
            m_tailStart = after + 1;
            return p;
        }
        from = p + 1;
    }
    m_searched = buf.size() - std::min(buf.size(), close.size());
    return std::string_view::npos;
}

std::size_t PartPieces::lastItemStart() {
    const std::string_view buf(m_buf);
    const std::size_t from = std::max<std::size_t>(m_cutFrom, 1);
    m_cutFrom = buf.size();
    for (std::size_t i = buf.rfind('<'); i != std::string_view::npos && i >= from;
         i = buf.rfind('<', i - 1)) {
        std::size_t end = i + 1;
        while (end < buf.size() && isNameChar(buf[end]))
            ++end;
        if (end == buf.size()) {
            m_cutFrom = i; // the name may go on in the next block
            continue;
        }
        const std::string_view name = buf.substr(i + 1, end - i - 1);
        if (endsName(buf[end]) && name.substr(name.rfind(':') + 1) == m_shape.item)
            return i;
    }
    return std::string_view::npos;
}

bool PartPieces::nextItems(XmlPart& out) {
    if (m_itemsDone)
        return false;
    std::size_t cut = std::string::npos;
    for (;;) {
        if (const std::size_t end = itemsEnd(); end != std::string::npos) {
            cut = end;
            m_itemsDone = true;
            break;
        }
        if (m_buf.size() >= kChunk && (cut = lastItemStart()) != std::string::npos)
            break;
        if (!more())
            throw NotInPieces{};
    }
    out.bytes.clear();
    if (!m_shape.isRoot)
        out.bytes.append("<").append(m_root).append(">");
    out.bytes.append("<").append(m_table).append(">");
    out.bytes.append(m_buf, 0, cut);
    out.bytes.append("</").append(m_table).append(">");
    if (!m_shape.isRoot)
        out.bytes.append("</").append(m_root).append(">");
    m_buf.erase(0, m_itemsDone ? m_tailStart : cut);
    m_searched = m_itemsDone || m_searched < cut ? 0 : m_searched - cut;
    m_cutFrom = 0;
    parse(out, pugi::encoding_utf8);
    return true;
}

pugi::xml_node PartPieces::list(const XmlPart& items) const {
    const pugi::xml_node root = items.doc.document_element();
    return m_shape.isRoot ? root : root.first_child();
}

void PartPieces::skeleton(XmlPart& out) {
    while (more()) {
    }
    out.bytes.assign(m_head).append(m_open).append(m_buf);
    m_buf.clear();
    m_buf.shrink_to_fit();
    parse(out, pugi::encoding_auto);
}

} // namespace tw::sheet::xlsx_read
