#pragma once
// The options of tallowin-cli as data, and the reading of a call's arguments into a plain struct.
// The answers to questions are options too, named for the question ids of command/questions.h.

#include "routing/routing.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::cli {

struct Command;

// What the call asked for.
struct Options {
    const Command* command = nullptr;
    std::string software = kInitialSoftwareText;
    std::string findText;
    std::string output, workbook, sheetName, layoutFile, logicFile, selection, selectionFile, designOut;
    std::vector<std::pair<std::string, std::string>> answers; // question id, answer, in order
    std::string reportDir;
    std::string encoding;             // "" for the automatic choice
    std::string outDir, columns, dnp; // export's
    // The assembly house's files and the view of them.
    std::string profile, profileFile, rotations, position, placementColumns, fitAttribute, virtualParts;
    bool includeVirtual = false, verbose = false;
    std::string savePath; // where the workbook goes: -o, or the design's name and the suffix
    bool dryRun = false;
    std::vector<std::string> operands; // the files given by place, for a command that takes them
    // diff's
    std::string oldSoftware, newSoftware, moveTolerance, build;
    bool asWritten = false, tsv = false, exitCode = false;
    // catalogue's and attach's
    std::string catalogue;           // the parts catalogue: a file or a PostgreSQL address
    std::string map;                 // catalogue import's headings: "P/N=Part Number,..."
    std::string partNumberAttribute; // attach: the design's attributes that hold a part number
};

// An option that takes a value into Options; a new option is one row in cli_options.cpp.
struct ValueOption {
    const char* shortName; // or null
    const char* name;
    const char* arg; // "FILE" and "DIR" take a path, never ""
    const char* help;
    std::string Options::*field;
    // The software text whose running application the option opens its file in: the option
    // gives that software's PADS design. Null for the others.
    const char* opens = nullptr;
    // The commands that read it, as `COMMAND --help` lists them; empty: every command a button
    // starts.
    std::vector<std::string_view> readBy = {};
};

// In the order the help lists them.
std::span<const ValueOption> valueOptions();

// An option without a value; a new one is one row in cli_options.cpp.
struct FlagOption {
    const char* name;
    const char* help;
    bool Options::*field;
    std::vector<std::string_view> readBy; // the commands that take it: any other refuses it
};

std::span<const FlagOption> flagOptions();

// The items as a sentence lists them: "a, b and c", or with last " or ", "a, b or c".
std::string enumerate(const std::vector<std::string_view>& items, std::string_view last = " and ");

// Whether `COMMAND --help` lists the option for the command.
bool reads(const Command& c, const ValueOption& o);
bool reads(const Command& c, const FlagOption& o);

inline constexpr std::string_view kOutputOption = "--output";

// Whether the option's value names a file or a folder.
bool takesPath(const ValueOption& o);

// The option of that name ("--output" or "-o"); null for none.
const ValueOption* findValueOption(std::string_view name);

// The values of a comma-separated option ("--select R1,R2"), empty ones left out.
std::vector<std::string> splitList(const std::string& list);

// The call's answer to the question of that id; null when it gives none.
const std::string* answerOf(const Options& opt, std::string_view id);

// The value an option of the call was given ("--layout", "--netlist"); null when not given.
const std::string* givenValue(const Options& opt, std::string_view option);

// The files the call names besides the output, with the option naming each.
std::vector<std::pair<std::string, std::string>> namedFiles(const Options& opt);

// What the arguments of a call come to before anything is checked across them.
struct Parsed {
    enum class Kind {
        Run,         // options holds the command and its options
        Usage,       // no arguments: the usage, on standard error
        Help,        // --help
        CommandHelp, // COMMAND --help: options.command is the command
        Version,     // --version
        Wrong,       // fault says why; options.command is null when the command is unknown
    };
    Kind kind = Kind::Run;
    Options options;
    std::string fault;
};

// Reads the arguments after the program's name: an unknown option, an option without a value or
// given twice, an answer its question's box would not take and an empty file name are wrong.
Parsed parseArguments(const std::vector<std::string>& args);

} // namespace tw::cli
