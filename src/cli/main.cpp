// tallowin-cli: the routing of the window without a window. Every question is answered by an
// option named for its id; results are saved to files. Results and messages go to standard
// output; the message of a stop or of a wrong call goes to standard error as well, so a script
// can tell them apart by stream as by exit code.

#include "app/routing.h"
#include "cli/exit_codes.h"
#include "command/local_platform.h"
#include "command/questions.h"
#include "command/scripted_dialogs.h"
#include "command/workspace.h"
#include "common/number_text.h"
#include "common/version.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "sources/placement_report.h"
#include "tools/find.h"
#include "tools/rename.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace tw;
using namespace tw::cli;

struct Options;

// What an earlier command of the window would have left in ToolState, set from the call's answers.
using PriorState = void (*)(const Options&, ToolState&);
void mirrorAnswerOfAReaderRun(const Options& opt, ToolState& st);

// A new command is one row here and one in the routing. asks: the ids of the questions it can
// ask, as `COMMAND --help` lists them. outputSuffix: for a command that leaves a workbook to
// save, the end of its default file name after the design's name ("board" + "-bom.xlsx"); null
// for a command that makes none: it saves no workbook and refuses -o. reports: the files it may
// write into the report folder.
struct Report {
    std::string_view name;
    std::string_view onYes = {}; // a question whose Yes the report needs; empty: always
};

struct Command {
    const char* name;
    Button button;
    const char* help;
    std::vector<std::string_view> asks = {};
    const char* outputSuffix = nullptr;
    PriorState prior = nullptr;
    std::vector<Report> reports = {};
    std::vector<std::string_view> earlier = {}; // answers of an earlier command that prior sets
};

const std::vector<Command> kCommands = {
    {"create-bom",
     Button::CreateBom,
     "Create BOM: read the design, build the BOM workbook",
     {question::kNetlist, question::kPrefixMode, question::kDesign, question::kPlacementReport,
      question::kMirrorBottom},
     "-bom.xlsx",
     nullptr,
     {{kPlacementReportText, question::kPlacementReport}, {kPlacementReportCsv, question::kPlacementReport}}},
    {"format-bom",
     Button::FormatBom,
     "Format BOM: the \"Special BOM\" of --workbook, or with --software Layout the board's BOM split\n"
     "                by side or by mount type (there --mirror-bottom is the answer a Layout reader\n"
     "                run gave; none without it)",
     {question::kConfirmWorkbook, question::kChooseWorkbook, question::kRefDesColumns,
      question::kSplitByLayer, question::kKeepPartType, question::kDesign},
     "-special.xlsx",
     &mirrorAnswerOfAReaderRun,
     {},
     {question::kMirrorBottom}},
    {"compare",
     Button::Compare,
     "Compare a BOM sheet with the design",
     {question::kNetlist},
     "-compare.xlsx"},
    {"modify", Button::Modify, "Modify the design or netlist from a BOM sheet", {question::kNetlist}},
    {"pads-protel",
     Button::PadsProtel,
     "PADS-Protel netlist check",
     {question::kConfirmBoard, question::kDesign, question::kNetlist}},
    {"add-value", Button::AddValue, "Add Value"},
    {"rename",
     Button::Rename,
     "Renumber parts",
     {question::kRenumberPrefix, question::kRenumberStart},
     nullptr,
     nullptr,
     {{kRenumberReportName}}},
    {"align", Button::Align, "Align labels", {question::kCenterRefDes}},
    {"find", Button::Find, "Find part"},
};

// The file a command opens with a software, and the options of which one must give it: a call
// without any is wrong, not a cancel. A command that opens a file adds a row per software, or
// one row with Match::Contains and "" for every software.
struct FileNeed {
    Button button;
    std::string_view software;
    std::vector<std::string_view> options; // "--netlist", or "--layout" and "--design"
    Match match = Match::Exact;
};

const std::vector<FileNeed> kFileNeeds = {
    {Button::CreateBom, "Logic", {"--logic", "--design"}},
    {Button::CreateBom, "Layout", {"--layout", "--design"}},
    {Button::CreateBom, "Protel99se", {"--netlist"}},
    {Button::CreateBom, "Altium Designer", {"--netlist"}},
    {Button::CreateBom, "Allegro.dll", {"--netlist"}},
    {Button::CreateBom, "Mentor.dll", {"--netlist"}},
    {Button::CreateBom, "Pcad.dll", {"--netlist"}},
    {Button::CreateBom, "Pads2k.dll", {"--netlist"}},
    {Button::CreateBom, "Protel2.dll", {"--netlist"}},
    {Button::Compare, "Protel99se", {"--netlist"}},
    {Button::PadsProtel, "", {"--netlist"}, Match::Contains},
};

// What the call asked for.
struct Options {
    const Command* command = nullptr;
    std::string software = kInitialSoftwareText;
    std::string findText;
    std::string output, workbook, sheetName, layoutFile, logicFile, selection, designOut;
    std::vector<std::pair<std::string, std::string>> answers; // question id, answer, in order
    std::string reportDir;
    std::string savePath; // where the workbook goes: -o, or the design's name and the suffix
};

// The board BOM mirrors bottom X as a Layout reader run was answered; --mirror-bottom
// stands for that answer, and without it no reader ran.
void mirrorAnswerOfAReaderRun(const Options& opt, ToolState& st) {
    for (const auto& [id, text] : opt.answers)
        if (id == question::kMirrorBottom)
            st.MirrorAnswer = Value(parseYesNo(text).value_or(false) ? kMirrorYes : kMirrorNo);
}

// An option that takes a value into Options; a new option is one row here.
struct ValueOption {
    const char* shortName; // or null
    const char* name;
    const char* arg; // "FILE" and "DIR" take a path, never ""
    const char* help;
    std::string Options::*field;
};

const ValueOption kValueOptions[] = {
    {nullptr, "--software", "TEXT", "the software box text (\"Protel99se\", \"Altium Designer\", ...)",
     &Options::software},
    {"-o", "--output", "FILE",
     "save the workbook the command made or changed there (.xlsx; default: the design's name and the "
     "command's suffix, in the current folder)",
     &Options::output},
    {nullptr, "--workbook", "FILE", "the workbook to work on", &Options::workbook},
    {nullptr, "--sheet", "NAME", "its active sheet", &Options::sheetName},
    {nullptr, "--find", "TEXT", "the find box text", &Options::findText},
    {nullptr, "--layout", "FILE", "open a board (.asc) as the running PADS Layout", &Options::layoutFile},
    {nullptr, "--logic", "FILE", "open a schematic (.txt) as the running PADS Logic", &Options::logicFile},
    {nullptr, "--select", "R1,R2", "select these parts of the open design", &Options::selection},
    {nullptr, "--design-out", "FILE", "save the design there instead of in place after the command",
     &Options::designOut},
    {nullptr, "--report-dir", "DIR", "where placement reports and temp.txt go (default: the current folder)",
     &Options::reportDir},
};

const char* const kOutputOption = "--output";

bool takesPath(const ValueOption& o) {
    return std::string_view(o.arg) == "FILE" || std::string_view(o.arg) == "DIR";
}

// "  --name ARG" and the help, in the column the help lines share.
void helpLine(std::ostream& out, const std::string& option, std::string_view help) {
    out << "  " << option << std::string(option.size() < 21 ? 21 - option.size() : 1, ' ') << help << "\n";
}

void optionLine(std::ostream& out, const ValueOption& o) {
    helpLine(out, (o.shortName ? std::string(o.shortName) + ", " : std::string()) + o.name + " " + o.arg,
             o.help);
}

void questionLine(std::ostream& out, const Question& q) {
    helpLine(out, "--" + std::string(q.id) + " " + std::string(q.arg), helpText(q));
}

void usage(std::ostream& out) {
    out << "usage: tallowin-cli COMMAND [options]\n       tallowin-cli COMMAND --help\n"
           "       tallowin-cli --version\n\ncommands:\n";
    for (const auto& c : kCommands)
        out << "  " << c.name << std::string(14 - std::string(c.name).size(), ' ') << c.help << "\n";
    out << "\noptions (--name VALUE or --name=VALUE):\n";
    for (const ValueOption& o : kValueOptions)
        optionLine(out, o);
    helpLine(out, "--help", "this list");
    out << "\nanswers to questions (unanswered ones take their default and say so):\n";
    for (const Question& q : questions())
        questionLine(out, q);
}

std::string joined(const std::vector<std::string_view>& items, std::string_view between) {
    std::string out;
    for (const auto& i : items)
        out += (out.empty() ? "" : std::string(between)) + std::string(i);
    return out;
}

// One command's options, the files it needs by software and the questions it can ask.
void commandHelp(std::ostream& out, const Command& c) {
    out << "usage: tallowin-cli " << c.name << " [options]\n" << c.help << "\n\noptions:\n";
    for (const ValueOption& o : kValueOptions)
        if (o.name != std::string_view(kOutputOption) || c.outputSuffix)
            optionLine(out, o);
    if (c.outputSuffix)
        out << "  (the default output is the design's name with \"" << c.outputSuffix << "\")\n";
    else
        out << "  (" << c.name << " makes no workbook: nothing is saved but the design)\n";
    bool first = true;
    for (const FileNeed& n : kFileNeeds)
        if (n.button == c.button) {
            if (std::exchange(first, false))
                out << "\nfiles it needs, by --software:\n";
            const std::string quoted = "\"" + std::string(n.software) + "\"";
            const std::string software = n.match == Match::Exact ? quoted
                                         : n.software.empty()    ? std::string("any")
                                                                 : "containing " + quoted;
            helpLine(out, software, joined(n.options, " or "));
        }
    out << "\nquestions it can ask (unanswered ones take their default and say so):\n";
    for (const auto& id : c.asks)
        if (const Question* q = findQuestion(id))
            questionLine(out, *q);
    if (c.asks.empty())
        out << "  none\n";
    if (c.earlier.empty())
        return;
    out << "\nanswers of an earlier command it stands for:\n";
    for (const auto& id : c.earlier)
        if (const Question* q = findQuestion(id))
            questionLine(out, *q);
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

const Command* findCommand(const std::string& name) {
    const auto it =
        std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) { return name == c.name; });
    return it == kCommands.end() ? nullptr : &*it;
}

// A wrong call: its message on standard output, as every message, and on standard error.
int wrongCall(const std::string& message) {
    const std::string line = "tallowin-cli: " + message + "\n";
    std::cout << line << std::flush;
    std::cerr << line;
    return kExitUsage;
}

// "--name=value" as the name and the value; any other argument as itself, without a value.
std::pair<std::string, std::optional<std::string>> splitInline(const std::string& a) {
    const auto eq = a.find('=');
    if (!a.starts_with("--") || eq == std::string::npos)
        return {a, std::nullopt};
    return {a.substr(0, eq), a.substr(eq + 1)};
}

// Why the box of the question would not take the answer; empty when it would.
std::string answerFault(const Question& q, const std::string& answer) {
    switch (q.kind) {
    case QuestionKind::YesNo:
        return parseYesNo(answer) ? "" : "takes yes or no";
    case QuestionKind::Number:
        return inputTo16(answer) ? "" : "takes a number from -32768 to 32767";
    case QuestionKind::File:
        return answer.empty() ? "needs a file name" : "";
    case QuestionKind::Text:
        return "";
    }
    return "";
}

const std::string* answerOf(const Options& opt, std::string_view id) {
    for (const auto& [qid, text] : opt.answers)
        if (qid == id)
            return &text;
    return nullptr;
}

// The value an option of the call was given ("--layout", "--netlist"); null when not given.
const std::string* givenValue(const Options& opt, std::string_view option) {
    for (const ValueOption& o : kValueOptions)
        if (option == o.name)
            return (opt.*(o.field)).empty() ? nullptr : &(opt.*(o.field));
    return option.starts_with("--") ? answerOf(opt, option.substr(2)) : nullptr;
}

// The files the call names besides the output, with the option naming each.
std::vector<std::pair<std::string, std::string>> namedFiles(const Options& opt) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ValueOption& o : kValueOptions)
        if (std::string_view(o.arg) == "FILE" && o.name != std::string_view(kOutputOption) &&
            !(opt.*(o.field)).empty())
            out.emplace_back(o.name, opt.*(o.field));
    for (const auto& [id, text] : opt.answers)
        if (const Question* q = findQuestion(id); q && q->kind == QuestionKind::File)
            out.emplace_back("--" + id, text);
    return out;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    // Absolute first: a relative path of which nothing exists yet would stay relative.
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
    if (ec)
        return false;
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
    return !ec && ca == cb;
}

bool endsWithXlsx(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return ext == ".xlsx";
}

// The design the workbook is named after: the first of these files the call names.
std::optional<std::filesystem::path> designFile(const Options& opt) {
    for (const char* option : {"--netlist", "--layout", "--logic", "--design", "--workbook"})
        if (const std::string* file = givenValue(opt, option))
            return std::filesystem::path(*file);
    return std::nullopt;
}

bool isSoftwareText(const std::string& text) {
    const auto& list = softwareList();
    return text == kInitialSoftwareText || std::find(list.begin(), list.end(), text) != list.end();
}

std::optional<int> checkSoftware(const Options& opt) {
    if (isSoftwareText(opt.software))
        return std::nullopt;
    std::string texts;
    for (const auto& t : softwareList())
        texts += (texts.empty() ? "\"" : ", \"") + t + "\"";
    return wrongCall("--software \"" + opt.software + "\" is none of the software texts: " + texts + ", \"" +
                     kInitialSoftwareText + "\"");
}

std::optional<int> checkFileNeeds(const Options& opt) {
    for (const FileNeed& n : kFileNeeds) {
        const bool matches = n.match == Match::Exact ? opt.software == n.software
                                                     : opt.software.find(n.software) != std::string::npos;
        if (n.button != opt.command->button || !matches)
            continue;
        const bool given = std::any_of(n.options.begin(), n.options.end(),
                                       [&](std::string_view o) { return givenValue(opt, o) != nullptr; });
        const bool anySoftware = n.match == Match::Contains && n.software.empty();
        if (!given)
            return wrongCall(std::string(opt.command->name) +
                             (anySoftware ? "" : " with --software \"" + opt.software + "\"") + " needs " +
                             joined(n.options, " or "));
    }
    return std::nullopt;
}

// Where the workbook will be saved, refused before anything runs when it would overwrite a file
// of the call or would not be an .xlsx.
std::optional<int> checkOutput(Options& opt) {
    const char* suffix = opt.command->outputSuffix;
    if (!opt.output.empty() && !suffix)
        return wrongCall(std::string("-o: ") + opt.command->name + " makes no workbook to save");
    if (!suffix)
        return std::nullopt;
    opt.savePath = opt.output;
    if (const auto design = designFile(opt); design && opt.savePath.empty())
        opt.savePath = design->stem().string() + suffix;
    for (const auto& [option, file] : namedFiles(opt))
        if (!opt.savePath.empty() && sameFile(opt.savePath, file))
            return wrongCall("the workbook would be saved over " + option + " " + file +
                             (opt.output.empty() ? "; give -o FILE" : "; give -o another file"));
    if (!opt.output.empty() && !endsWithXlsx(opt.output))
        return wrongCall("-o " + opt.output +
                         ": the workbook is saved as .xlsx, so its name must end in \".xlsx\"");
    return std::nullopt;
}

// The design is saved to --design-out after the command: never over another file of the call.
std::optional<int> checkDesignOut(const Options& opt) {
    if (opt.designOut.empty())
        return std::nullopt;
    const std::string& opened = opt.layoutFile.empty() ? opt.logicFile : opt.layoutFile;
    for (const auto& [option, file] : namedFiles(opt))
        if (option != "--design-out" && file != opened && sameFile(opt.designOut, file))
            return wrongCall("the design would be saved over " + option + " " + file +
                             "; give --design-out another file");
    return std::nullopt;
}

// A report the command writes must not replace a file the call reads or saves.
std::optional<int> checkReports(const Options& opt) {
    const std::filesystem::path folder = opt.reportDir.empty() ? "." : opt.reportDir;
    for (const auto& [name, onYes] : opt.command->reports) {
        const std::string* answer = onYes.empty() ? nullptr : answerOf(opt, onYes);
        if (!onYes.empty() && !(answer && parseYesNo(*answer).value_or(false)))
            continue;
        for (const auto& [option, file] : namedFiles(opt))
            if (sameFile(folder / name, file))
                return wrongCall(option + " " + file + " is the report \"" + std::string(name) + "\" " +
                                 opt.command->name +
                                 " writes into the report folder; give --report-dir another one");
    }
    return std::nullopt;
}

// The checks of the whole call, once every option is read.
std::optional<int> checkCall(Options& opt) {
    if (const auto exit = checkSoftware(opt))
        return exit;
    if (!opt.designOut.empty() && opt.layoutFile.empty() == opt.logicFile.empty())
        return wrongCall("--design-out needs exactly one of --layout and --logic");
    if (std::error_code ec; !opt.reportDir.empty() && !std::filesystem::is_directory(opt.reportDir, ec))
        return wrongCall("--report-dir " + opt.reportDir + ": no such folder");
    if (const auto exit = checkFileNeeds(opt))
        return exit;
    if (const auto exit = checkDesignOut(opt))
        return exit;
    if (const auto exit = checkReports(opt))
        return exit;
    return checkOutput(opt);
}

// Takes one option and its value into opt; the exit code when the call is wrong.
std::optional<int> takeOption(const std::string& name, const std::string& value, Options& opt,
                              std::set<std::string>& seen) {
    const ValueOption* o = findValueOption(name);
    const Question* q =
        !o && name.starts_with("--") ? findQuestion(std::string_view(name).substr(2)) : nullptr;
    const std::string key = o ? o->name : name;
    if (!seen.insert(key).second)
        return wrongCall(key + " is given twice");
    if (o) {
        if (takesPath(*o) && value.empty())
            return wrongCall(name + " needs a " + (std::string_view(o->arg) == "DIR" ? "folder" : "file") +
                             " name, not \"\"");
        opt.*(o->field) = value;
        return std::nullopt;
    }
    // A mistyped answer must not quietly count as No, nor an ignored one as the default.
    if (const std::string fault = answerFault(*q, value); !fault.empty())
        return wrongCall(name + " " + fault + ", not \"" + value + "\"");
    opt.answers.emplace_back(q->id, value);
    return std::nullopt;
}

bool isOption(const std::string& name) {
    return findValueOption(name) ||
           (name.starts_with("--") && findQuestion(std::string_view(name).substr(2)));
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
    if (args[0] == "--version") {
        std::cout << "tallowin-cli " << kVersion << "\n";
        return kExitDone;
    }
    opt.command = findCommand(args[0]);
    if (!opt.command) {
        wrongCall("unknown command \"" + args[0] + "\"");
        usage(std::cerr);
        return kExitUsage;
    }
    std::set<std::string> seen;
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto [name, value] = splitInline(args[i]);
        if (isHelp(name)) {
            commandHelp(std::cout, *opt.command);
            return kExitDone;
        }
        if (!isOption(name))
            return wrongCall("unknown option " + name);
        if (!value && i + 1 >= args.size())
            return wrongCall(name + " needs a value");
        if (const auto exit = takeOption(name, value ? *value : args[++i], opt, seen))
            return exit;
    }
    return checkCall(opt);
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
            return wrongCall("--select: no part " + name + " in the open design");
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

// A stop: its message on standard output, where the system's messages go, and on standard error.
int stopped(const std::string& message) {
    std::cout << message << "\n" << std::flush;
    std::cerr << message << "\n";
    return kExitStopped;
}

// A command that ended before its end: the message it stopped with, already on standard output,
// goes to standard error too.
int commandStopped(const ScriptedDialogs& dialogs, Status status) {
    const auto messages = dialogs.messages();
    if (status == Status::Cancelled || messages.empty())
        return stopped(status == Status::Cancelled ? "tallowin-cli: cancelled" : "tallowin-cli: stopped");
    std::cerr << messages.back() << "\n";
    return kExitStopped;
}

// Saves the workbook the command left active; false when there is none.
bool saveWorkbook(const std::string& path, Workspace& ws, Platform& platform) {
    const sheet::Workbook* book = ws.excel().activeWorkbook();
    if (!book)
        return false;
    sheet::saveXlsx(*book, path);
    platform.progress("sheets saved to " + path, book->sheetCount());
    std::cout << "saved " << path << "\n";
    return true;
}

// Every report the command wrote or opened, each once: a written one need not have been opened.
void listReports(const LocalPlatform& platform) {
    std::vector<std::filesystem::path> listed;
    for (const auto* files : {&platform.written, &platform.opened})
        for (const auto& file : *files)
            if (std::find(listed.begin(), listed.end(), file) == listed.end()) {
                listed.push_back(file);
                std::cout << "report written: " << file.string() << "\n";
            }
}

// Runs the command; a failure outside it (opening, saving) is reported and stops the call.
int run(const Options& opt) {
    ScriptedDialogs dialogs;
    const std::filesystem::path reports =
        opt.reportDir.empty() ? std::filesystem::current_path() : std::filesystem::path(opt.reportDir);
    // Progress is for a person watching, never for a script reading a pipe.
    LocalPlatform platform(reports, isatty(STDERR_FILENO) ? &std::cerr : nullptr);
    Workspace ws(dialogs, platform);
    Context& ctx = ws.context();
    ctx.software = opt.software;
    ctx.findText = opt.findText;
    for (const auto& [id, text] : opt.answers)
        dialogs.answer(id, text);
    if (opt.command->prior)
        opt.command->prior(opt, ws.state());
    dialogs.onShown = printShown;

    std::vector<pads::PadsApp*> opened;
    try {
        if (const auto exit = prepare(opt, ws, opened))
            return *exit;
    } catch (const std::exception& e) {
        return stopped(e.what());
    }

    const Status status = press(ctx, opt.command->button);
    listReports(platform);
    if (status != Status::Done)
        return commandStopped(dialogs, status);
    if (opt.command->button == Button::Find)
        for (const auto& line : findSummary(ctx))
            std::cout << line << "\n";
    try {
        saveDesigns(opt, ws, opened);
        if (opt.command->outputSuffix && opt.savePath.empty())
            return wrongCall("no design file to name the workbook after: give -o FILE");
        if (!opt.savePath.empty() && !saveWorkbook(opt.savePath, ws, platform))
            return stopped("no workbook to save");
    } catch (const std::exception& e) {
        return stopped(e.what());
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
