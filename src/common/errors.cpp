#include "common/errors.h"

#include <algorithm>

namespace tw {

std::string quoteForMessage(std::string_view text) {
    constexpr std::size_t kShown = 200;
    auto starts = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    std::size_t chars = 0;
    std::size_t cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!starts(text[i]))
            continue;
        if (chars == kShown)
            cut = std::min(cut, i);
        ++chars;
    }
    if (cut == text.size())
        return std::string(text);
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(chars) + " characters)";
}

} // namespace tw
