#pragma once
// UTF-8 text by characters: decoding, case, and how wide a character shows.

#include <string>
#include <string_view>

namespace tw {

bool isValidUtf8(std::string_view bytes);

// Invalid bytes decode to U+FFFD, one each.
std::u32string decodeUtf8(std::string_view bytes);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t c);

// Upper case by characters, Latin, Greek and Cyrillic included ("ω" becomes "Ω").
char32_t upperChar(char32_t c);
std::string upperCase(std::string_view text);

// Columns a character takes in a fixed-width display: 2 for CJK and full-width forms, else 1.
int charColumns(char32_t c);
std::size_t textColumns(std::string_view text);

} // namespace tw
