#pragma once
// Every question a command can ask, declared once: the command line's options and help, and the
// scripted dialogues, read this table. A new question is one row in questions.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Dialogs;

enum class QuestionKind { File, YesNo, Number, Text };

struct Question {
    std::string_view id; // the option --<id> answers it; question::k... in hosts/dialogs.h
    QuestionKind kind;
    std::string_view defaultAnswer; // what an unanswered question takes
    std::string_view arg;           // the option's value in the help: "FILE", "yes|no", "N", "TEXT"
    std::string_view help;          // one line of the command line's help
    // The box's text when it is always the same, shown after the help in brackets; empty where
    // the command composes it.
    std::string_view prompt = {};
    // The numbers a number question's command takes; the command line refuses any other.
    std::int16_t least = INT16_MIN;
    std::int16_t most = INT16_MAX;
};

// In the order the command line's help lists them.
const std::vector<Question>& questions();

// The row of a question id; null for an id no command asks.
const Question* findQuestion(std::string_view id);

// The one rule for a Yes/No answer: "yes" or "no", nothing else.
std::optional<bool> parseYesNo(std::string_view answer);

// The command line's help of a question: its help, and its prompt in brackets when it has one.
std::string helpText(const Question& q);

// Asks a Yes/No question of the table with its prompt, titled "Tallowin"; true for Yes.
bool askYesNo(Dialogs& dialogs, std::string_view id);

// Asks a number or text question of the table in an input box: its prompt and its default text,
// titled "Tallowin"; the text given (empty on a cancel).
std::string askInput(Dialogs& dialogs, std::string_view id);

} // namespace tw
