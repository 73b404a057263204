#include "cli/cli_help.h"

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "command/questions.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tw::cli {
namespace {

// "  --name ARG" and the help, in the column the help lines share.
void helpLine(std::ostream& out, const std::string& option, std::string_view help) {
    out << "  " << option << std::string(option.size() < 21 ? 21 - option.size() : 1, ' ') << help << "\n";
}

void optionLine(std::ostream& out, const ValueOption& o) {
    helpLine(out, (o.shortName ? std::string(o.shortName) + ", " : std::string()) + o.name + " " + o.arg,
             o.help);
}

void flagLine(std::ostream& out, const FlagOption& o) {
    helpLine(out, o.name, std::string(o.help) + " (" + enumerate(o.readBy) + ")");
}

void questionLine(std::ostream& out, const Question& q) {
    helpLine(out, "--" + std::string(q.id) + " " + std::string(q.arg), helpText(q));
}

// The software texts a file need holds for, as the help names them.
std::string softwareOf(const FileNeed& n) {
    const std::string quoted = "\"" + std::string(n.route->software) + "\"";
    if (n.route->match == Match::Exact)
        return quoted;
    return n.route->software.empty() ? std::string("any") : "containing " + quoted;
}

// "diff OLD NEW", "catalogue import|list|find|export FILE|TEXT": the command and what it takes by
// place.
std::string called(const Command& c) {
    std::string out = c.name;
    for (const auto& o : c.operands)
        out += " " + std::string(o);
    return out;
}

void questionsOf(std::ostream& out, const std::vector<std::string_view>& ids) {
    for (const auto& id : ids)
        if (const Question* q = findQuestion(id))
            questionLine(out, *q);
}

} // namespace

void usage(std::ostream& out) {
    out << "usage: tallowin-cli COMMAND [options]\n       tallowin-cli COMMAND --help\n"
           "       tallowin-cli --version\n\ncommands:\n";
    for (const auto& c : commands())
        out << "  " << c.name << std::string(14 - std::string(c.name).size(), ' ') << c.help << "\n";
    out << "\noptions (--name VALUE or --name=VALUE):\n";
    for (const ValueOption& o : valueOptions())
        optionLine(out, o);
    for (const FlagOption& o : flagOptions())
        flagLine(out, o);
    helpLine(out, "--lang zh|en", "the language of the messages a person reads; by default the locale's");
    helpLine(out, "--help", "this list");
    out << "\nlanguage: the system's messages (its questions, done and stop messages) are English under\n"
           "--lang en or an English locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else Chinese as always.\n"
           "tallowin-cli's own messages (wrong calls, this help) are English in every language. What goes\n"
           "into files (sheet names, headings, class names, reports, designs) never follows the language.\n";
    out << "\nanswers to questions (unanswered ones take their default and say so):\n";
    for (const Question& q : questions())
        questionLine(out, q);
}

void commandUsage(std::ostream& out, const Command& c) {
    out << "usage: tallowin-cli " << called(c) << " [options]; tallowin-cli " << c.name
        << " --help lists them\n";
}

void commandHelp(std::ostream& out, const Command& c) {
    out << "usage: tallowin-cli " << called(c) << " [options]\n" << c.help << "\n\noptions:\n";
    for (const ValueOption& o : valueOptions())
        if (reads(c, o))
            optionLine(out, o);
    for (const FlagOption& o : flagOptions())
        if (reads(c, o))
            helpLine(out, o.name, o.help);
    if (c.outputSuffix)
        out << "  (the default output is the design's name with \"" << c.outputSuffix << "\")\n";
    else if (!c.own) // a command of its own says in its help what it writes
        out << "  (" << c.name << " makes no workbook: nothing is saved but the design)\n";
    bool first = true;
    for (const FileNeed& n : fileNeeds())
        if (c.button && n.route->button == *c.button) {
            if (std::exchange(first, false))
                out << "\nfiles it needs, by --software:\n";
            helpLine(out, softwareOf(n), alternatives(n));
        }
    if (!c.needs.empty()) {
        out << "\nfiles it needs:\n";
        for (const auto& o : c.needs)
            out << "  " << o << "\n";
    }
    out << "\nquestions it can ask (unanswered ones take their default and say so):\n";
    questionsOf(out, c.asks);
    if (c.asks.empty())
        out << "  none\n";
    for (const ImpliedAnswer& a : impliedAnswers())
        if (a.command == c.name)
            out << "  (" << a.option << " answers --" << a.question << " " << a.answer
                << " unless it is answered)\n";
    if (c.earlier.empty())
        return;
    out << "\nanswers of an earlier command it stands for:\n";
    questionsOf(out, c.earlier);
}

} // namespace tw::cli
