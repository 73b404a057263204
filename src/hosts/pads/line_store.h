#pragma once
// The lines of a design file as read, with the edits made since: changed texts, added and removed
// lines. Saving writes the untouched lines byte for byte.

#include "common/text_file.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tw::pads {

// A line of the file (added == kRead) or a line added after it.
struct LineRef {
    static constexpr std::size_t kRead = std::numeric_limits<std::size_t>::max();
    std::size_t line = 0;
    std::size_t added = kRead;
    friend bool operator==(const LineRef&, const LineRef&) = default;
};

class LineStore final {
public:
    explicit LineStore(TextFile file);

    std::size_t size() const noexcept { return m_file.lines.size(); }
    const std::string& text(LineRef ref) const;
    const std::string& text(std::size_t line) const { return m_file.lines[line].text; }
    void setText(LineRef ref, std::string text);
    // Adds a line right after ref (before lines added after it earlier).
    LineRef insertAfter(LineRef ref, std::string text);
    void remove(LineRef ref);

    bool changed() const noexcept { return m_changed; }
    const std::filesystem::path& path() const noexcept { return m_file.path; }
    Encoding encoding() const noexcept { return m_file.encoding; } // of new and edited lines
    // The warning for the lines whose damaged bytes were replaced when read; "" for none.
    std::string damagedLinesWarning() const { return tw::damagedLinesWarning(m_file); }
    // The lines as saving writes them: edits in place, added lines in, removed ones out.
    TextFile asFile() const;
    // Writes the lines to target through a temporary file; the store is then unchanged.
    void save(const std::filesystem::path& target);
    void markChanged() noexcept { m_changed = true; }

private:
    TextFile m_file;
    std::vector<std::vector<std::size_t>> m_after;   // ids of added lines after each line, in order
    std::vector<std::optional<std::string>> m_added; // by id; nothing once removed
    std::vector<bool> m_removed;
    bool m_changed = false;
};

} // namespace tw::pads
