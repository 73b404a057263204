#include "hosts/sheet/xlsx/read_pieces.h"

#include "hosts/sheet/xlsx/read_xml.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace tw::sheet::xlsx_read {
namespace {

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
    m_carry.append(block.substr(block.size() - std::min(block.size(), kLongestWord - 1)));
    m_carry.erase(0, m_carry.size() - std::min(m_carry.size(), kLongestWord - 1));
    m_elements += static_cast<std::size_t>(std::count(block.begin(), block.end(), '<'));
    // The elements of a part read whole are bounded for its tree's sake; in pieces a tree is a
    // piece's, and what is kept is bounded by the cells. No piece is larger than a part read whole.
    if (m_elements > kMaxPiecesElements || m_buf.size() + block.size() > kMaxPart)
        throw NotInPieces{};
    m_buf.append(block);
    return true;
}

void PartPieces::parse(XmlPart& out, pugi::xml_encoding encoding) const {
    out.name = m_name;
    if (static_cast<std::size_t>(std::count(out.bytes.begin(), out.bytes.end(), '<')) > kMaxElements)
        throw NotInPieces{};
    const pugi::xml_parse_result res =
        out.doc.load_buffer_inplace(out.bytes.data(), out.bytes.size(), kParseOptions, encoding);
    if (!res || res.encoding != pugi::encoding_utf8)
        throw NotInPieces{};
    for (pugi::xml_node n = out.doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw NotInPieces{};
}

std::size_t PartPieces::findTag(std::string_view local, TagScan& scan) {
    const std::string_view buf(m_buf);
    for (;;) {
        if (scan.open == std::string_view::npos) {
            const std::size_t lt = buf.find('<', scan.at);
            if (lt == std::string_view::npos) {
                m_scanned += buf.size() - scan.at;
                scan.at = buf.size();
                return std::string_view::npos;
            }
            m_scanned += lt + 1 - scan.at;
            scan.open = lt;
            scan.at = lt + 1;
        }
        std::size_t end = scan.at;
        while (end < buf.size() && isNameChar(buf[end]))
            ++end;
        m_scanned += end - scan.at;
        scan.at = end;
        if (end == buf.size())
            return std::string_view::npos; // the name may go on in the next block
        const std::size_t open = std::exchange(scan.open, std::string_view::npos);
        const std::string_view name = buf.substr(open + 1, end - open - 1);
        if (endsName(buf[end]) && name.substr(name.rfind(':') + 1) == local)
            return open;
    }
}

void PartPieces::head(XmlPart& out) {
    std::size_t start = findTag(m_shape.list, m_listScan);
    while (start == std::string::npos) {
        if (!more())
            throw NotInPieces{};
        start = findTag(m_shape.list, m_listScan);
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
    m_headDone = true;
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
    for (;;) {
        if (m_endTag == std::string_view::npos) {
            const auto from = buf.begin() + static_cast<std::ptrdiff_t>(std::min(m_searched, buf.size()));
            const auto hit = std::search(from, buf.end(), search);
            m_scanned += static_cast<std::size_t>(hit - from);
            if (hit == buf.end()) {
                m_searched = std::max(m_searched, buf.size() - std::min(buf.size(), close.size() - 1));
                return std::string_view::npos;
            }
            m_endTag = static_cast<std::size_t>(hit - buf.begin());
            m_searched = m_endTag + close.size();
        }
        while (m_searched < buf.size() && isSpace(buf[m_searched]))
            ++m_searched, ++m_scanned;
        if (m_searched == buf.size())
            return std::string_view::npos; // the spaces may go on in the next block
        if (buf[m_searched] == '>') {
            m_tailStart = m_searched + 1;
            return m_endTag;
        }
        m_searched = std::exchange(m_endTag, std::string_view::npos) + 1;
    }
}

std::size_t PartPieces::lastItemStart() {
    for (std::size_t at; (at = findTag(m_shape.item, m_itemScan)) != std::string::npos;)
        if (at > 0)
            m_lastItem = at;
    return m_lastItem;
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
        if (m_buf.size() >= m_chunk && (cut = lastItemStart()) != std::string::npos)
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
    if (m_itemsDone) {
        m_buf.erase(0, m_tailStart);
    } else {
        // What is searched stays searched: the bytes after the cut are the last item's.
        m_buf.erase(0, cut);
        m_searched = m_searched < cut ? 0 : m_searched - cut;
        if (m_endTag != std::string::npos)
            m_endTag -= cut;
        m_itemScan.at -= cut;
        if (m_itemScan.open != std::string::npos)
            m_itemScan.open -= cut;
        m_lastItem = std::string::npos;
    }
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
    m_skeletonDone = true;
    parse(out, pugi::encoding_auto);
}

void PartPieces::rest() {
    XmlPart part;
    if (!m_headDone)
        head(part);
    while (nextItems(part)) {
    }
    if (!m_skeletonDone)
        skeleton(part);
}

} // namespace tw::sheet::xlsx_read
