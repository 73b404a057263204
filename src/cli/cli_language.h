#pragma once
// The language the command line speaks: Chinese (the texts' own) or English, by --lang or the
// locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Only shown texts follow it, never files' texts.

#include <string>
#include <string_view>

namespace tw::cli {

// "zh", "en", or "" for the locale's choice; false for any other value.
bool isLanguageName(std::string_view lang);
// Loads the translation for lang ("" asks the locale); call once, before anything is printed.
void useLanguage(std::string_view lang);
// A text of the core or of the command line in the language chosen.
std::string shownText(const std::string& text);

} // namespace tw::cli
