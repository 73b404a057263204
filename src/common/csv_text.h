#pragma once
// Texts for the CSV and text files we write, as spreadsheets open them.

#include <string>
#include <string_view>

namespace tw {

// The text without its NUL bytes (a cell's "_x0000_"), which no text file we write holds.
std::string withoutNul(std::string_view text);

// A text as a CSV field that spreadsheets open as this text, never as a formula, and without NUL
// bytes: an apostrophe goes in front when it begins with "=", "@", a tab or a line end, or with
// "+" or "-" that a formula could follow ("-A1", "+1+2", "-SUM(A1)"). A number, a value with
// its unit ("+5V", "-12V", "-0.1uF", "-40~+85C"), "+/-5%" or a lone "-" stay as written.
std::string spreadsheetText(std::string_view text);

// One field as spreadsheetText gives it (an apostrophe before a formula, no NUL bytes), quoted
// when it holds the separator, a quote or a line end, its quotes doubled.
std::string csvField(std::string_view text, char separator = ',');

} // namespace tw
