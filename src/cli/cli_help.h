#pragma once
// The help of tallowin-cli, written from the command, option, file and question tables.

#include <iosfwd>

namespace tw::cli {

struct Command;

// Every command, option and question.
void usage(std::ostream& out);

// The one line a wrong call of the command is answered with after its message.
void commandUsage(std::ostream& out, const Command& c);

// One command's options, the files it needs by software and the questions it can ask.
void commandHelp(std::ostream& out, const Command& c);

} // namespace tw::cli
