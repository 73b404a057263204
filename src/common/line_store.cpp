#include "common/line_store.h"

#include "common/errors.h"
#include "common/text_writer.h"

#include <algorithm>

namespace tw {

LineStore::LineStore(TextLines file)
    : m_file(std::move(file)), m_edited(m_file.size(), false), m_removed(m_file.size(), false) {}

std::string_view LineStore::text(LineRef ref) const {
    if (ref.added == LineRef::kRead)
        return text(ref.line);
    const auto& t = m_added[ref.added];
    return t ? std::string_view(*t) : std::string_view();
}

void LineStore::setText(LineRef ref, std::string text) {
    if (text == this->text(ref))
        return;
    if (ref.added == LineRef::kRead) {
        m_edits[ref.line] = std::move(text);
        m_edited[ref.line] = true;
    } else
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

template <class F> void LineStore::forEachLine(F&& f) const {
    std::string_view end = "\r\n";
    for (std::size_t i = 0; i < m_file.size(); ++i)
        if (const std::string_view e = m_file.end(i); !e.empty()) {
            end = e;
            break;
        }
    const LineSpans& spans = *m_file.spans;
    auto after = m_after.begin();
    for (std::size_t i = 0; i < m_file.size(); ++i) {
        const std::vector<std::size_t>* added = nullptr;
        if (after != m_after.end() && after->first == i)
            added = &(after++)->second;
        const bool hasAdded = added && std::any_of(added->begin(), added->end(),
                                                   [&](std::size_t id) { return m_added[id].has_value(); });
        if (!m_removed[i]) {
            const LineSpan s = spans[i];
            // A last line without an end gets one when lines follow it.
            const std::string_view lineEnd = hasAdded && s.end == 0 ? end : TextLines::end(s);
            if (m_edited[i])
                f(&s, std::string_view(m_edits.at(i)), lineEnd, true);
            else
                f(&s, m_file.text(s), lineEnd, false);
        }
        if (added)
            for (std::size_t id : *added)
                if (m_added[id])
                    f(static_cast<const LineSpan*>(nullptr), std::string_view(*m_added[id]), end, true);
    }
}

LineStore LineStore::flattened() const {
    TextLines file = m_file;
    auto spans = std::make_shared<LineSpans>();
    spans->reserve(m_file.size());
    std::vector<std::pair<std::size_t, std::string>> edits;
    forEachLine([&](const LineSpan* s, std::string_view text, std::string_view end, bool edited) {
        LineSpan out = s ? *s : LineSpan{};
        out.end = TextLines::endCode(end);
        // An edit back to the text as read is no edit.
        if (edited && (!s || text != m_file.text(*s)))
            edits.emplace_back(spans->size(), std::string(text));
        spans->push_back(out);
    });
    spans->trim();
    file.spans = std::move(spans);
    LineStore store(std::move(file));
    for (auto& [line, text] : edits) {
        store.m_edited[line] = true;
        store.m_edits.emplace(line, std::move(text));
    }
    store.m_changed = m_changed;
    return store;
}

bool LineStore::differsFromRead() const {
    if (std::find(m_removed.begin(), m_removed.end(), true) != m_removed.end() ||
        std::any_of(m_added.begin(), m_added.end(), [](const auto& t) { return t.has_value(); }))
        return true;
    return std::any_of(m_edits.begin(), m_edits.end(),
                       [this](const auto& e) { return e.second != m_file.text(e.first); });
}

bool LineStore::sameLines(const LineStore& other) const {
    // A copy with no edits since (a command that changed nothing) needs no walk through the lines.
    if (m_file.spans == other.m_file.spans && m_edits == other.m_edits && m_removed == other.m_removed &&
        m_added == other.m_added && m_after == other.m_after)
        return true;
    std::vector<std::pair<std::string_view, std::string_view>> mine;
    forEachLine([&](const LineSpan*, std::string_view text, std::string_view end, bool) {
        mine.emplace_back(text, end);
    });
    std::size_t i = 0;
    bool same = true;
    other.forEachLine([&](const LineSpan*, std::string_view text, std::string_view end, bool) {
        same = same && i < mine.size() && mine[i].first == text && mine[i].second == end;
        ++i;
    });
    return same && i == mine.size();
}

void LineStore::requireWritable() const {
    requireLosslessRewrite(m_file.path, m_file.encoding, m_file.encodingName, m_file.damagedLines);
}

void LineStore::save(const std::filesystem::path& target) {
    requireWritable();
    TextWriter out(m_file.encoding, m_file.encodingName, m_file.bom);
    const std::size_t read = m_file.bytes     ? m_file.bytes->size()
                             : m_file.decoded ? m_file.decoded->size()
                                              : 0;
    out.reserve(read + read / 16);
    forEachLine([&](const LineSpan* s, std::string_view text, std::string_view end, bool edited) {
        // A line edited back to its text as read is written as read.
        if (s && (!edited || text == m_file.text(*s)) && !(s->rawSize == 0 && !text.empty()))
            out.keep(m_file.raw(*s), text, end);
        else
            out.add(text, end);
    });
    out.replace(target);
    // The edits stay in the store: the next save writes the same bytes for them again.
    m_file.path = target;
    m_changed = false;
}

} // namespace tw
