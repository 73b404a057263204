#pragma once
// UTF-8 text by characters: decoding, case, and how wide a character shows.

#include <string>
#include <string_view>

namespace tw {

bool isValidUtf8(std::string_view bytes);
// Whether every byte is below 0x80: the same bytes in UTF-8 and GB18030.
bool isAscii(std::string_view bytes);
// The text with its ASCII capitals in lower case, every other byte as it is.
std::string asciiLower(std::string_view s);

// Characters of more than one byte, and bytes that start no valid character.
struct Utf8Counts {
    std::size_t multibyte = 0;
    std::size_t invalid = 0;
};
Utf8Counts countUtf8(std::string_view bytes);

// Whether the text is UTF-8 of characters an XML 1.0 document can carry: no control character but
// tab and the line ends, no U+FFFE or U+FFFF.
bool isXmlText(std::string_view bytes);

// The text with each invalid byte turned into U+FFFD.
std::string replaceInvalidUtf8(std::string_view bytes);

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
