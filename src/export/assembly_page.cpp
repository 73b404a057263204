#include "export/assembly_page.h"

#include "common/utf8.h"
#include "export/assembly_geometry.h"
#include "export/viewer_files.h"
#include "hosts/pads/document.h"
#include "layouts/design_parts.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace tw::assembly_view {
namespace {

// A JSON string that can stand inside a <script> element: no "<" to end it early.
void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : replaceInvalidUtf8(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

// Seven significant digits: a hundredth of a mil across a board of 10 inches.
void appendNumber(std::string& out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    out.append(buf, r.ptr);
}

// A place in a list, whole however long the list.
void appendIndex(std::string& out, std::size_t i) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, i);
    out.append(buf, r.ptr);
}

void appendNumbers(std::string& out, std::initializer_list<double> values) {
    bool first = true;
    for (const double v : values) {
        if (!first)
            out += ',';
        first = false;
        appendNumber(out, v);
    }
}

std::string htmlText(std::string_view text) {
    std::string out;
    for (const char c : replaceInvalidUtf8(text)) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

int shapeCode(pads::PadShape s) {
    switch (s) {
    case pads::PadShape::Round:
        return 0;
    case pads::PadShape::Square:
        return 1;
    case pads::PadShape::Annulus:
        return 2;
    case pads::PadShape::Oval:
        return 3;
    case pads::PadShape::Rectangle:
        return 4;
    }
    return 0;
}

// The house's reading of its placement file, for the script's preview: the conventions it undoes
// and, per part of the board (null for those the file leaves out), the row's X, Y, side and
// rotation as written, whether a correction changed it and which.
void appendHouse(std::string& out, const pads::Document& board, const HousePreview& house) {
    const assembly::Profile& p = *house.profile;
    out += ",\"house\":{\"profile\":";
    appendString(out, p.name);
    out += ",\"unit\":";
    // Design units in one of the profile's.
    appendNumber(out, 1 / assembly::inProfileUnit(1, assembly::mmPerUnit(board), p));
    out += ",\"suffix\":";
    appendString(out, p.unitSuffix);
    out += ",\"top\":";
    appendString(out, p.top);
    out += ",\"bottom\":";
    appendString(out, p.bottom);
    out += ",\"bottomRotation\":";
    appendNumber(out, static_cast<double>(static_cast<int>(p.bottomRotation)));
    out += std::string(",\"negateBottomX\":") + (p.negateBottomX ? "true" : "false");
    std::map<const void*, const assembly::PlacementRow*> byPart;
    for (const assembly::PlacementRow& r : house.rows)
        byPart.emplace(r.placement->part->component, &r);
    out += ",\"rows\":[";
    for (std::size_t i = 0; i < board.componentCount(); ++i) {
        if (i)
            out += ',';
        const auto it = byPart.find(&board.component(i));
        if (it == byPart.end()) {
            out += "null";
            continue;
        }
        const assembly::PlacementRow& r = *it->second;
        out += '[';
        appendString(out, r.x);
        out += ',';
        appendString(out, r.y);
        out += ',';
        appendString(out, r.side);
        out += ',';
        appendString(out, r.rotation);
        out += ',';
        appendString(out, r.placement->correction ? r.placement->correction->from : "");
        out += ']';
    }
    out += "]}";
}

// The board and its groups as the script reads them (viewer/viewer_board.js).
std::string boardJson(const pads::Document& board, const std::vector<Group>& groups,
                      const std::string& madeOn, const HousePreview* house) {
    std::string out = "{\"board\":";
    appendString(out, board.name());
    out += ",\"made\":";
    appendString(out, madeOn);
    out += ",\"key\":";
    appendString(out, storageKey(board));
    out += ",\"units\":";
    appendString(out, board.units() == pads::Units::Metric ? "mm" : "mil");
    // A pad the decal gives no stack for is drawn about 30 mil across.
    out += ",\"defaultPad\":";
    appendNumber(out, board.fromMils(30));

    out += ",\"outline\":[";
    for (std::size_t i = 0; i < board.boardOutline().size(); ++i) {
        out += i ? ",[" : "[";
        bool first = true;
        for (const pads::OutlineCorner& p : board.boardOutline()[i]) {
            if (!first)
                out += ',';
            first = false;
            appendNumbers(out, {p.x, p.y});
        }
        out += ']';
    }

    // Each decal once; the parts name theirs by its place in this list.
    std::map<std::string, std::size_t> decalIndex;
    std::string decals, centres;
    for (std::size_t i = 0; i < board.componentCount(); ++i) {
        const std::string& name = board.component(i).decal();
        if (!decalIndex.try_emplace(name, decalIndex.size()).second)
            continue;
        decals += decalIndex.size() == 1 ? "[" : ",[";
        if (house) {
            // The middle of the decal's pads in its own frame: the point a house places it by.
            static const std::vector<pads::DecalPad> kNone;
            const auto* list = board.decalPads(name);
            const assembly::Box own = assembly::padBox(list ? *list : kNone, false, 0);
            centres += decalIndex.size() == 1 ? "[" : ",[";
            appendNumbers(centres, {own.midX(), own.midY()});
            centres += ']';
        }
        if (const auto* pads = board.decalPads(name)) {
            bool first = true;
            for (const pads::DecalPad& p : *pads) {
                decals += first ? "[" : ",[";
                first = false;
                appendNumber(decals, shapeCode(p.shape));
                decals += ',';
                appendNumbers(decals, {p.x, p.y, p.width, p.length, p.angle, p.offset, p.corner, p.drill});
                decals += ']';
            }
        }
        decals += ']';
    }
    out += "],\"decals\":[" + decals + "]";
    if (house)
        out += ",\"decalCentres\":[" + centres + "]";
    // The parts as columns: their designators, then decal, X, Y, angle and side (0 top, 1 bottom)
    // five numbers a part; a page for a million parts is read in a fraction of the time of one
    // array per part.
    std::unordered_map<std::string, std::size_t> partIndex;
    out += ",\"names\":[";
    for (std::size_t i = 0; i < board.componentCount(); ++i) {
        if (i)
            out += ',';
        // The last part of a name stands for it, as the script's own look-up of a name did.
        const std::string name = replaceInvalidUtf8(board.component(i).name());
        partIndex.insert_or_assign(name, i);
        appendString(out, name);
    }
    out += "],\"place\":[";
    for (std::size_t i = 0; i < board.componentCount(); ++i) {
        const pads::Component& c = board.component(i);
        if (i)
            out += ',';
        appendNumbers(out, {static_cast<double>(decalIndex.at(c.decal())), c.positionX(), c.positionY(),
                            c.orientation(), c.layer() == 1 ? 0.0 : 1.0});
    }
    // A line's designators: a part's place in the columns where the board has it, else the text.
    out += "],\"groups\":[";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        out += i ? ",{\"cls\":" : "{\"cls\":";
        appendString(out, g.className);
        out += ",\"no\":";
        appendString(out, g.number);
        out += ",\"value\":";
        appendString(out, g.value);
        out += ",\"decal\":";
        appendString(out, g.decal);
        out += ",\"qty\":";
        appendString(out, g.quantity);
        out += ",\"refs\":[";
        for (std::size_t k = 0; k < g.designators.size(); ++k) {
            if (k)
                out += ',';
            const std::string ref = replaceInvalidUtf8(g.designators[k]);
            if (const auto it = partIndex.find(ref); it != partIndex.end())
                appendIndex(out, it->second);
            else
                appendString(out, ref);
        }
        out += "]}";
    }
    out += ']';
    if (house)
        appendHouse(out, board, *house);
    out += '}';
    return out;
}

// Replaces the mark at or after from; the search goes on after the text put in, so nothing a
// designator holds is ever taken for a mark.
std::size_t replaceMark(std::string& page, std::size_t from, std::string_view mark, std::string_view with) {
    const auto at = page.find(mark, from);
    if (at == std::string::npos)
        return from;
    page.replace(at, mark.size(), with);
    return at + with.size();
}

} // namespace

std::string storageKey(const pads::Document& board) {
    // FNV-1a over "designator decal" per part.
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&h](std::string_view s) {
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    };
    for (std::size_t i = 0; i < board.componentCount(); ++i) {
        add(board.component(i).name());
        add("\t");
        add(board.component(i).decal());
        add("\n");
    }
    char hex[17];
    const auto r = std::to_chars(hex, hex + sizeof hex, h, 16);
    return board.name() + "#" + std::string(hex, r.ptr);
}

std::string assemblyPage(const pads::Document& board, const std::vector<Group>& groups,
                         const std::string& madeOn, const HousePreview* house) {
    std::string page = viewer::page();
    std::size_t at = replaceMark(page, 0, "@TITLE@", htmlText(board.name() + " assembly view"));
    at = replaceMark(page, at, "/*@STYLE@*/", viewer::style());
    at = replaceMark(page, at, "@DATA@", boardJson(board, groups, madeOn, house));
    replaceMark(page, at, "/*@SCRIPT@*/", viewer::script());
    return page;
}

} // namespace tw::assembly_view
