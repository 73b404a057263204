#pragma once
// Every question a command can ask, declared once: the command line's options and help, and the
// scripted dialogues, read this table. A new question is one row in questions.cpp.

#include <optional>
#include <string_view>
#include <vector>

namespace tw {

enum class QuestionKind { File, YesNo, Number, Text };

struct Question {
    std::string_view id; // the option --<id> answers it; question::k... in hosts/dialogs.h
    QuestionKind kind;
    std::string_view defaultAnswer; // what an unanswered question takes
    std::string_view arg;           // the option's value in the help: "FILE", "yes|no", "N", "TEXT"
    std::string_view help;          // one line of the command line's help
};

// In the order the command line's help lists them.
const std::vector<Question>& questions();

// The row of a question id; null for an id no command asks.
const Question* findQuestion(std::string_view id);

// The one rule for a Yes/No answer: "yes" or "no", nothing else.
std::optional<bool> parseYesNo(std::string_view answer);

} // namespace tw
