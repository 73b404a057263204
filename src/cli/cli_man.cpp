#include "cli/cli_man.h"

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "command/questions.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::cli {
namespace {

// Text as roff reads it: backslashes and hyphens escaped, the help's line breaks and indents as
// single spaces, and a line never starting a request.
std::string roff(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            space = !out.empty();
            continue;
        }
        if (std::exchange(space, false))
            out += ' ';
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

void tag(std::ostream& out, std::string_view name, std::string_view arg) {
    out << ".TP\n\\fB" << roff(name) << "\\fR";
    if (!arg.empty())
        out << " \\fI" << roff(arg) << "\\fR";
    out << "\n";
}

void commandsTable(std::ostream& out) {
    for (const Command& c : commands()) {
        tag(out, c.name, "");
        out << roff(c.help) << ".\n";
    }
}

// The commands that read a value option, as its help names them: every one for an empty list.
std::vector<std::string_view> readersOf(const ValueOption& o) {
    std::vector<std::string_view> out;
    for (const Command& c : commands())
        if (reads(c, o))
            out.push_back(c.name);
    return out;
}

void optionsTable(std::ostream& out) {
    for (const ValueOption& o : valueOptions()) {
        out << ".TP\n";
        if (o.shortName)
            out << "\\fB" << roff(o.shortName) << "\\fR, ";
        out << "\\fB" << roff(o.name) << "\\fR \\fI" << roff(o.arg) << "\\fR\n" << roff(o.help) << ".";
        if (o.field == &Options::software) {
            std::string texts;
            for (const std::string& t : softwareList())
                texts += (texts.empty() ? "\"" : ", \"") + t + "\"";
            out << " The texts of the list: " << roff(texts) << ", or \"" << kInitialSoftwareText
                << "\" as the box starts; any other text is a wrong call that lists them.";
        }
        const auto readers = readersOf(o);
        if (readers.size() < commands().size())
            out << " Read by " << roff(enumerate(readers)) << ".";
        out << "\n";
    }
    for (const FlagOption& o : flagOptions()) {
        tag(out, o.name, "");
        out << roff(o.help) << ". Taken by " << roff(enumerate(o.readBy)) << ".\n";
    }
}

void questionsTable(std::ostream& out) {
    for (const Question& q : questions()) {
        tag(out, "--" + std::string(q.id), q.arg);
        std::vector<std::string_view> askers;
        for (const Command& c : commands())
            for (const auto& id : c.asks)
                if (id == q.id)
                    askers.push_back(c.name);
        out << roff(helpText(q)) << ".";
        if (!askers.empty())
            out << " Asked by " << roff(enumerate(askers)) << ".";
        out << " Unanswered: " << (q.defaultAnswer.empty() ? "empty" : roff(q.defaultAnswer)) << ".\n";
        for (const ImpliedAnswer& a : impliedAnswers())
            if (a.question == q.id)
                out << roff(std::string(a.command) + " with " + std::string(a.option) + ": " +
                            std::string(a.answer))
                    << ".\n";
    }
}

} // namespace

bool writeManPage(std::istream& page, std::ostream& out) {
    int filled = 0;
    for (std::string line; std::getline(page, line);) {
        if (line == "@COMMANDS@")
            commandsTable(out);
        else if (line == "@OPTIONS@")
            optionsTable(out);
        else if (line == "@QUESTIONS@")
            questionsTable(out);
        else {
            out << line << "\n";
            continue;
        }
        ++filled;
    }
    return filled == 3;
}

} // namespace tw::cli
