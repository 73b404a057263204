#pragma once
// Texts as an .xlsx stores them: characters XML cannot carry written as "_xHHHH_", and read back.
// Both directions sit together, as each must undo exactly what the other does.

#include <string>
#include <string_view>

namespace tw::sheet {

// A text as Excel stores it: such characters escaped, and a literal "_xHHHH_" with its
// underscore escaped, or a reader would take it for an escaped character. Most texts need
// nothing and come back as they are; the others are written into scratch.
std::string_view escapeForXlsx(std::string_view s, std::string& scratch);

// Whether the text holds a literal "_xHHHH_", which a reader would take for an escape.
bool hasEscapePattern(std::string_view s);

// A stored text with each "_xHHHH_" read back as its character; a surrogate as U+FFFD.
std::string unescapeXlsx(std::string_view s);

} // namespace tw::sheet
