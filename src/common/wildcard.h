#pragma once

#include <string_view>

namespace tw {

// The whole text against a pattern, by characters: '*' any run (also none), '?' one character,
// "[...]" one character of a list or range ("[0-9]", "[BC]", "[!A-Z]" for none of them).
// Case-sensitive. A '[' without its ']' matches itself.
bool wildcardMatch(std::string_view text, std::string_view pattern);

} // namespace tw
