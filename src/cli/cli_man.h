#pragma once
// The man page of tallowin-cli, its tables written from the same command, option and question
// tables as the help.

#include <iosfwd>

namespace tw::cli {

// Copies the page's text, each line "@COMMANDS@", "@OPTIONS@" or "@QUESTIONS@" replaced by that
// table as roff; false when a placeholder is missing from it.
bool writeManPage(std::istream& page, std::ostream& out);

} // namespace tw::cli
