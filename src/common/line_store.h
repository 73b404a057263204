#pragma once
// The lines of a text file as read, with the edits made since: changed texts, added and removed
// lines. Saving writes the untouched lines byte for byte and the others in the file's encoding:
// the one write path of designs and netlists. Only edited and added lines hold a text of their
// own; the others are their text as read, in the file's shared buffers, so a copy of the store
// (the window's undo) costs little more than its edits.

#include "common/text_lines.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {

// A line of the file (added == kRead) or a line added after it.
struct LineRef {
    static constexpr std::size_t kRead = std::numeric_limits<std::size_t>::max();
    std::size_t line = 0;
    std::size_t added = kRead;
    friend bool operator==(const LineRef&, const LineRef&) = default;
};

class LineStore final {
public:
    explicit LineStore(TextLines file);

    std::size_t size() const noexcept { return m_file.size(); }
    std::string_view text(LineRef ref) const;
    std::string_view text(std::size_t line) const {
        if (m_edited[line])
            return m_edits.at(line);
        return m_file.text(line);
    }
    void setText(LineRef ref, std::string text);
    // Adds a line right after ref (before lines added after it earlier).
    LineRef insertAfter(LineRef ref, std::string text);
    void remove(LineRef ref);

    // The text as read of a line of the file, whatever its edits.
    std::string_view textAsRead(std::size_t line) const { return m_file.text(line); }
    const TextLines& asRead() const noexcept { return m_file; }

    // Whether an edit was made since the store was read or saved; differsFromRead whether saving
    // would write other lines than those read (an edit back to the text as read is none).
    bool changed() const noexcept { return m_changed; }
    bool differsFromRead() const;
    const std::filesystem::path& path() const noexcept { return m_file.path; }
    void setPath(std::filesystem::path path) { m_file.path = std::move(path); }
    Encoding encoding() const noexcept { return m_file.encoding; } // of new and edited lines
    // The warning for the lines whose damaged bytes were replaced when read; "" for none.
    std::string damagedLinesWarning() const { return tw::damagedLinesWarning(m_file); }
    // The lines as saving writes them, edits in place, added lines in, removed ones out: a store
    // read from that file, whose edits are the lines that differ from the lines as read.
    LineStore flattened() const;
    // Whether saving both would write the same lines.
    bool sameLines(const LineStore& other) const;
    // Writes the lines to target through a temporary file, which then names the store's file and
    // holds its lines as saved. Error, and the target as it was, when a rewrite would lose bytes
    // (requireLosslessRewrite) or a text has no form in the file's encoding.
    void save(const std::filesystem::path& target);
    void markChanged() noexcept { m_changed = true; }

private:
    // Calls f(span, text, end, edited) for each line saving writes, in order; span is null for
    // an added line.
    template <class F> void forEachLine(F&& f) const;

    TextLines m_file;
    std::vector<bool> m_edited; // whether a read line has a text of its own, in m_edits
    std::unordered_map<std::size_t, std::string> m_edits;
    std::map<std::size_t, std::vector<std::size_t>> m_after; // ids of added lines after a line
    std::vector<std::optional<std::string>> m_added;         // by id; nothing once removed
    std::vector<bool> m_removed;
    bool m_changed = false;
};

} // namespace tw
