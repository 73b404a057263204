#pragma once
// The commands of tallowin-cli as data: the help, the call checks and the run read these tables,
// and so can a page generated from them.

#include "routing/routing.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
struct Context;
struct ToolState;
} // namespace tw

namespace tw::cli {

struct Options;

// What an earlier command of the window would have left in ToolState, set from the call's answers.
using PriorState = void (*)(const Options&, ToolState&);

// A file a command may write into the report folder.
struct Report {
    std::string_view name;
    std::string_view onYes = {}; // a question whose Yes the report needs; empty: always
};

// A new command is one row in cli_commands.cpp and one in the routing. asks: the ids of the
// questions it can ask, as `COMMAND --help` lists them. outputSuffix: for a command that leaves a
// workbook to save, the end of its default file name after the design's name ("board" +
// "-bom.xlsx"); null for a command that makes none: it saves no workbook and refuses -o.
// A command no button starts has no button and runs `own` instead, which writes its own files.
struct Command {
    const char* name;
    std::optional<Button> button;
    const char* help;
    std::vector<std::string_view> asks = {};
    const char* outputSuffix = nullptr;
    PriorState prior = nullptr;
    std::vector<Report> reports = {};
    std::vector<std::string_view> earlier = {}; // answers of an earlier command that prior sets
    // For a command no button starts: what it runs, with the call's options, and its exit code;
    // one with an output suffix saves its file to opt.savePath and says so.
    int (*own)(const Options& opt, Context& ctx) = nullptr;
    std::vector<std::string_view> needs = {}; // the options it cannot run without ("--layout")
    const char* outputKind = "workbook";      // what -o saves, as the messages name it
    std::vector<std::string_view> operands =
        {}; // what it takes by place: "OLD", "NEW"; "import|list|...", "FILE|TEXT"
    // The checks of the command's own options, after the common ones; what is wrong, or nothing.
    std::optional<std::string> (*check)(Options& opt) = nullptr;
};

// The command that takes --out-dir, --columns and --dnp.
inline constexpr const char* kExportCommand = "export";

// In the order the help lists them.
const std::vector<Command>& commands();

// The command of that name; null for none.
const Command* findCommand(std::string_view name);

// The file a routing row reads, and the options of which one must give it: a call without any
// is wrong, not a cancel. One for each row of the routing that names its file question.
struct FileNeed {
    const Route* route;
    std::vector<std::string> options; // "--netlist", or "--layout" and "--design"
};

// In the order of the routing.
const std::vector<FileNeed>& fileNeeds();

// The file the row that runs for the button and the software text needs; null when it needs none.
const FileNeed* fileNeedFor(Button button, const std::string& software);

// The options of the need as the messages name them: "--layout or --design".
std::string alternatives(const FileNeed& need);

// The software texts the command runs with, when it runs with none but them: from the routing,
// or where the command's routine chooses its host by the text, as the routine does. Empty for a
// command that runs with any text.
std::vector<std::string> softwareChoices(const Command& c);

// An answer a call implies by naming a file: the question takes it unless answered itself.
struct ImpliedAnswer {
    std::string_view command;
    std::string_view option;   // given, it implies the answer
    std::string_view question; // the question id
    std::string_view answer;
};

std::span<const ImpliedAnswer> impliedAnswers();

// Adds the answers the call implies to opt.answers.
void addImpliedAnswers(Options& opt);

} // namespace tw::cli
