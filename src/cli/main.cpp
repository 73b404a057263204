// tallowin-cli: the routing of the window without a window. Every question is answered by an
// option named for its id; results are saved to files.

#include "app/routing.h"
#include "cli/exit_codes.h"
#include "command/questions.h"
#include "command/scripted_dialogs.h"
#include "command/workspace.h"
#include "hosts/sheet/xlsx.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace tw;
using namespace tw::cli;

// A new command is one row here and one in the routing.
struct Command {
    const char* name;
    Button button;
    const char* help;
};

const std::vector<Command> kCommands = {
    {"create-bom", Button::CreateBom, "Create BOM: read the design, build the BOM workbook"},
    {"format-bom", Button::FormatBom, "Format BOM"},
    {"compare", Button::Compare, "Compare a BOM sheet with the design"},
    {"modify", Button::Modify, "Modify the design or netlist from a BOM sheet"},
    {"pads-protel", Button::PadsProtel, "PADS-Protel netlist check"},
    {"add-value", Button::AddValue, "Add Value"},
    {"rename", Button::Rename, "Renumber parts"},
    {"align", Button::Align, "Align labels"},
    {"find", Button::Find, "Find part"},
};

// What the call asked for.
struct Options {
    const Command* command = nullptr;
    std::string software = kInitialSoftwareText;
    std::string findText;
    std::string output, workbook, sheetName, layoutFile, logicFile, selection, designOut;
    std::vector<std::pair<std::string, std::string>> answers; // question id, answer, in order
};

// An option that takes a value into Options; a new option is one row here.
struct ValueOption {
    const char* shortName; // or null
    const char* name;
    const char* arg;
    const char* help;
    std::string Options::*field;
};

const ValueOption kValueOptions[] = {
    {nullptr, "--software", "TEXT", "the software box text (\"Protel99se\", \"Altium Designer\", ...)",
     &Options::software},
    {"-o", "--output", "FILE", "save the workbook the command made or changed as .xlsx", &Options::output},
    {nullptr, "--workbook", "FILE", "the workbook to work on", &Options::workbook},
    {nullptr, "--sheet", "NAME", "its active sheet", &Options::sheetName},
    {nullptr, "--find", "TEXT", "the find box text", &Options::findText},
    {nullptr, "--layout", "FILE", "open a board (.asc) as the running PADS Layout", &Options::layoutFile},
    {nullptr, "--logic", "FILE", "open a schematic (.txt) as the running PADS Logic", &Options::logicFile},
    {nullptr, "--select", "R1,R2", "select these parts of the open design", &Options::selection},
    {nullptr, "--design-out", "FILE", "save the design there instead of in place after the command",
     &Options::designOut},
};

// "  --name ARG" and the help, in the column the help lines share.
void helpLine(std::ostream& out, const std::string& option, std::string_view help) {
    out << "  " << option << std::string(option.size() < 21 ? 21 - option.size() : 1, ' ') << help << "\n";
}

void usage(std::ostream& out) {
    out << "usage: tallowin-cli COMMAND [options]\n\ncommands:\n";
    for (const auto& c : kCommands)
        out << "  " << c.name << std::string(14 - std::string(c.name).size(), ' ') << c.help << "\n";
    out << "\noptions:\n";
    for (const ValueOption& o : kValueOptions)
        helpLine(out, (o.shortName ? std::string(o.shortName) + ", " : std::string()) + o.name + " " + o.arg,
                 o.help);
    helpLine(out, "--help", "this list");
    out << "\nanswers to questions (unanswered ones take their default and say so):\n";
    for (const Question& q : questions())
        helpLine(out, "--" + std::string(q.id) + " " + std::string(q.arg), helpText(q));
}

bool isHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

const ValueOption* findValueOption(const std::string& a) {
    for (const ValueOption& o : kValueOptions)
        if (a == o.name || (o.shortName && a == o.shortName))
            return &o;
    return nullptr;
}

// The options of a call, or the exit code when the call ends here (help, or a wrong call).
std::optional<int> parseOptions(const std::vector<std::string>& args, Options& opt) {
    if (args.empty()) {
        usage(std::cerr);
        return kExitUsage;
    }
    if (isHelp(args[0])) {
        usage(std::cout);
        return kExitDone;
    }
    const auto cmd =
        std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) { return args[0] == c.name; });
    if (cmd == kCommands.end()) {
        std::cerr << "tallowin-cli: unknown command \"" << args[0] << "\"\n";
        usage(std::cerr);
        return kExitUsage;
    }
    opt.command = &*cmd;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (isHelp(a)) {
            usage(std::cout);
            return kExitDone;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "tallowin-cli: " << a << " needs a value\n";
            return kExitUsage;
        }
        const std::string& v = args[++i];
        if (const ValueOption* o = findValueOption(a)) {
            opt.*(o->field) = v;
            continue;
        }
        const Question* q = a.starts_with("--") ? findQuestion(std::string_view(a).substr(2)) : nullptr;
        if (!q) {
            std::cerr << "tallowin-cli: unknown option " << a << "\n";
            return kExitUsage;
        }
        // A mistyped answer to a Yes/No question must not quietly count as No.
        if (q->kind == QuestionKind::YesNo && !parseYesNo(v)) {
            std::cerr << "tallowin-cli: " << a << " takes yes or no, not \"" << v << "\"\n";
            return kExitUsage;
        }
        opt.answers.emplace_back(q->id, v);
    }
    if (!opt.designOut.empty() && opt.layoutFile.empty() == opt.logicFile.empty()) {
        std::cerr << "tallowin-cli: --design-out needs exactly one of --layout and --logic\n";
        return kExitUsage;
    }
    return std::nullopt;
}

void printShown(const ScriptedDialogs::Shown& s) {
    if (s.kind == "message")
        std::cout << s.text << (s.answer != "OK" ? " [" + s.answer + "]" : "") << "\n";
    else
        std::cout << "? " << s.id << ": " << s.answer << "\n";
}

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> out;
    std::size_t b = 0;
    for (std::size_t i = 0; i <= list.size(); ++i)
        if (i == list.size() || list[i] == ',') {
            if (i > b)
                out.push_back(list.substr(b, i - b));
            b = i + 1;
        }
    return out;
}

// Opens the designs and the workbook asked for and selects the parts; the applications whose
// design the call opened, or the exit code when the call ends here.
std::optional<int> prepare(const Options& opt, Workspace& ws, std::vector<pads::PadsApp*>& opened) {
    pads::PadsHosts& pads = *ws.pads();
    for (auto [app, file] :
         {std::pair{&pads.layout, opt.layoutFile}, std::pair{&pads.logic, opt.logicFile}}) {
        if (file.empty())
            continue;
        app->start();
        app->open(file);
        opened.push_back(app);
    }
    for (const auto& name : splitList(opt.selection)) {
        pads::Component* c = nullptr;
        for (auto* app : opened)
            if (!c)
                c = app->activeDocument()->find(name);
        if (!c) {
            std::cerr << "tallowin-cli: --select: no part " << name << " in the open design\n";
            return kExitUsage;
        }
        c->setSelected(true);
    }
    if (!opt.workbook.empty()) {
        ws.excel().start();
        sheet::Workbook& book = ws.excel().openWorkbook(opt.workbook);
        if (!opt.sheetName.empty())
            book.activate(book.indexOf(book.sheet(opt.sheetName)));
    }
    return std::nullopt;
}

// The design as PADS would keep it: a changed one is written back.
void saveDesigns(const Options& opt, Workspace& ws, const std::vector<pads::PadsApp*>& opened) {
    for (auto* app : {&ws.pads()->layout, &ws.pads()->logic}) {
        pads::Document* doc = app->activeDocument();
        if (!doc)
            continue;
        if (!opt.designOut.empty() && std::find(opened.begin(), opened.end(), app) != opened.end()) {
            doc->saveAs(opt.designOut);
            std::cout << "saved " << opt.designOut << "\n";
        } else if (doc->modified()) {
            doc->save();
            std::cout << "saved " << doc->path().string() << "\n";
        }
    }
}

// Saves the workbook the command left active; false when there is none.
bool saveWorkbook(const Options& opt, Workspace& ws) {
    sheet::Workbook* book = ws.excel().activeWorkbook();
    if (!book) {
        std::cout << "no workbook to save\n";
        return false;
    }
    sheet::saveXlsx(*book, opt.output);
    std::cout << "saved " << opt.output << "\n";
    return true;
}

// Runs the command; a failure outside it (opening, saving) is reported and stops the call.
int run(const Options& opt) {
    ScriptedDialogs dialogs;
    FixedPlatform platform(std::filesystem::current_path());
    Workspace ws(dialogs, platform);
    Context& ctx = ws.context();
    ctx.software = opt.software;
    ctx.findText = opt.findText;
    for (const auto& [id, text] : opt.answers)
        dialogs.answer(id, text);
    dialogs.onShown = printShown;

    std::vector<pads::PadsApp*> opened;
    try {
        if (const auto exit = prepare(opt, ws, opened))
            return *exit;
    } catch (const std::exception& e) {
        std::cout << e.what() << "\n";
        return kExitStopped;
    }

    const Status status = press(ctx, opt.command->button);
    for (const auto& report : platform.opened)
        std::cout << "report written: " << report.string() << "\n";
    if (status != Status::Done)
        return kExitStopped;
    try {
        saveDesigns(opt, ws, opened);
        if (!opt.output.empty() && !saveWorkbook(opt, ws))
            return kExitStopped;
    } catch (const std::exception& e) {
        std::cout << e.what() << "\n";
        return kExitStopped;
    }
    return kExitDone;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options opt;
    if (const auto exit = parseOptions(args, opt))
        return *exit;
    return run(opt);
}
