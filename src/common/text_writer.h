#pragma once
// A file's bytes built line by line in its encoding, then put in place whole: lines as read keep
// their bytes, the others are encoded (all of them, in a file encoded whole: encodedWhole).

#include "common/text_encoding.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

class TextWriter final {
public:
    TextWriter(Encoding encoding, std::string encodingName, bool bom);
    void reserve(std::size_t bytes); // about what the file will hold, so it grows once at most
    // A line as read: its bytes, its text as read and its end.
    void keep(std::string_view raw, std::string_view text, std::string_view end);
    // A new or edited line, UTF-8; Error when a character has no form in the file's encoding.
    void add(std::string_view text, std::string_view end);
    // Replaces the target, only once the new file has been written whole.
    void replace(const std::filesystem::path& target);

private:
    Encoding m_encoding;
    std::string m_name;
    bool m_bom;
    bool m_whole;
    std::string m_out;
};

} // namespace tw
