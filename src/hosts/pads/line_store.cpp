#include "hosts/pads/line_store.h"

#include "common/errors.h"

#include <algorithm>

namespace tw::pads {

LineStore::LineStore(TextFile file)
    : m_file(std::move(file)), m_after(m_file.lines.size()), m_removed(m_file.lines.size(), false) {}

const std::string& LineStore::text(LineRef ref) const {
    if (ref.added == LineRef::kRead)
        return m_file.lines[ref.line].text;
    static const std::string removed;
    const auto& t = m_added[ref.added];
    return t ? *t : removed;
}

void LineStore::setText(LineRef ref, std::string text) {
    if (text == this->text(ref))
        return;
    if (ref.added == LineRef::kRead)
        m_file.lines[ref.line].text = std::move(text);
    else
        m_added[ref.added] = std::move(text);
    m_changed = true;
}

LineRef LineStore::insertAfter(LineRef ref, std::string text) {
    auto& after = m_after[ref.line];
    auto at = after.begin();
    if (ref.added != LineRef::kRead)
        at = std::find(after.begin(), after.end(), ref.added) + 1;
    const std::size_t id = m_added.size();
    m_added.emplace_back(std::move(text));
    after.insert(at, id);
    m_changed = true;
    return {ref.line, id};
}

void LineStore::remove(LineRef ref) {
    if (ref.added == LineRef::kRead)
        m_removed[ref.line] = true;
    else
        m_added[ref.added].reset();
    m_changed = true;
}

TextFile LineStore::asFile() const {
    TextFile out;
    out.path = m_file.path;
    out.damagedLines = m_file.damagedLines;
    out.encoding = m_file.encoding;
    out.encodingName = m_file.encodingName;
    out.bom = m_file.bom;
    std::string end = "\r\n";
    for (const auto& l : m_file.lines)
        if (!l.end.empty()) {
            end = l.end;
            break;
        }
    out.lines.reserve(m_file.lines.size());
    for (std::size_t i = 0; i < m_file.lines.size(); ++i) {
        const TextLine& l = m_file.lines[i];
        const bool hasAdded = std::any_of(m_after[i].begin(), m_after[i].end(),
                                          [&](std::size_t id) { return m_added[id].has_value(); });
        if (!m_removed[i]) {
            out.lines.push_back(l);
            // A last line without an end gets one when lines follow it.
            if (hasAdded && out.lines.back().end.empty())
                out.lines.back().end = end;
        }
        for (std::size_t id : m_after[i])
            if (m_added[id])
                out.lines.push_back({*m_added[id], end, {}, {}});
    }
    return out;
}

void LineStore::save(const std::filesystem::path& target) {
    TextFile out = asFile();
    out.path = target;
    writeTextFile(out);
    // The edits stay in the store: the next save writes the same bytes for them again.
    m_file.path = target;
    m_changed = false;
}

} // namespace tw::pads
