#include "cli/cli_options.h"

#include "cli/cli_commands.h"
#include "command/questions.h"
#include "common/number_text.h"

#include <algorithm>
#include <optional>
#include <set>

namespace tw::cli {
namespace {

// The commands that open a PADS design as the running application, and those that write one.
const std::vector<std::string_view> kOpenBoard = {"create-bom",    "format-bom", "compare", "modify",
                                                  "pads-protel",   "add-value",  "align",   "find",
                                                  "assembly-view", "export",     "attach"};
const std::vector<std::string_view> kOpenSchematic = {"create-bom", "compare", "modify", "add-value",
                                                      "rename",     "find",    "export", "attach"};
const std::vector<std::string_view> kWriteDesigns = {"modify", "pads-protel", "add-value", "rename", "align"};
const std::vector<std::string_view> kWorkOnSelection = {"rename", "align"};

const ValueOption kValueOptions[] = {
    // PADS-Protel runs alike for any text.
    {nullptr,
     "--software",
     "TEXT",
     "the software box text (\"Protel99se\", \"Altium Designer\", ...)",
     &Options::software,
     nullptr,
     {"create-bom", "format-bom", "compare", "modify", "add-value", "rename", "align", "find"}},
    {"-o", "--output", "FILE",
     "save the workbook the command made or changed there (.xlsx; assembly-view's page: .html; "
     "default: the design's name and the command's suffix, in the current folder)",
     &Options::output},
    {nullptr,
     "--workbook",
     "FILE",
     "the workbook to work on",
     &Options::workbook,
     nullptr,
     {"format-bom", "compare", "modify", "assembly-view", "export", "attach"}},
    {nullptr,
     "--sheet",
     "NAME",
     "its active sheet (diff: the sheet of a workbook compared, default \"BOM Report\"; catalogue import: "
     "the\n"
     "sheet of an .xlsx to read)",
     &Options::sheetName,
     nullptr,
     {"modify", "diff", "catalogue"}},
    {nullptr, "--find", "TEXT", "the find box text", &Options::findText, nullptr, {"find"}},
    {nullptr, "--layout", "FILE", "open a board (.asc) as the running PADS Layout", &Options::layoutFile,
     "Layout", kOpenBoard},
    {nullptr, "--logic", "FILE", "open a schematic (.txt) as the running PADS Logic", &Options::logicFile,
     "Logic", kOpenSchematic},
    {nullptr, "--select", "R1,R2", "select these parts of the open design", &Options::selection, nullptr,
     kWorkOnSelection},
    {nullptr, "--select-file", "FILE", "select the parts the file names, one designator a line",
     &Options::selectionFile, nullptr, kWorkOnSelection},
    {nullptr, "--design-out", "FILE",
     "save the design or netlist the command rewrites there instead of in place", &Options::designOut,
     nullptr, kWriteDesigns},
    {nullptr,
     "--report-dir",
     "DIR",
     "where placement reports and temp.txt go (default: the current folder)",
     &Options::reportDir,
     nullptr,
     {"create-bom", "rename"}},
    {nullptr,
     "--encoding",
     "NAME",
     "read netlists and PADS designs in this encoding, any iconv knows (CP1251, Big5, Shift_JIS, UTF-16 ...; "
     "default: UTF-8, else GB18030)",
     &Options::encoding,
     nullptr,
     {"create-bom", "format-bom", "compare", "modify", "pads-protel", "add-value", "rename", "align", "find",
      "assembly-view", "export", "diff", "catalogue"}},
    {nullptr,
     "--out-dir",
     "DIR",
     "where export writes its files (default: the current folder)",
     &Options::outDir,
     nullptr,
     {"export"}},
    {nullptr,
     "--columns",
     "LIST",
     "export: the BOM file's columns (default: the profile's; Comment, Designator, Footprint, Quantity, Part "
     "Type, "
     "a part attribute)",
     &Options::columns,
     nullptr,
     {"export"}},
    {nullptr,
     "--dnp",
     "VALUES",
     "export: values of parts not fitted, besides NC, DNP, DNI, NF and NP (DNF,NOPOP)",
     &Options::dnp,
     nullptr,
     {"export"}},
    {nullptr,
     "--fit-attribute",
     "NAMES",
     "export: attributes that say whether a part is fitted, besides DNP, Fitted and Populate",
     &Options::fitAttribute,
     nullptr,
     {"export"}},
    {nullptr,
     "--profile",
     "NAME",
     "the assembly house's conventions: generic (default), jlcpcb, macrofab or kicad",
     &Options::profile,
     nullptr,
     {"export", "assembly-view"}},
    {nullptr,
     "--profile-file",
     "FILE",
     "the assembly house's conventions from a profile file instead",
     &Options::profileFile,
     nullptr,
     {"export", "assembly-view"}},
    {nullptr,
     "--rotations",
     "FILE",
     "rotation corrections, a CSV file of pattern,rotation,dx,dy (decal or part type; degrees, mm)",
     &Options::rotations,
     nullptr,
     {"export", "assembly-view"}},
    {nullptr,
     "--position",
     "centre|origin",
     "a part's X and Y: the centre of its pads (default) or its decal's origin",
     &Options::position,
     nullptr,
     {"export", "assembly-view"}},
    {nullptr,
     "--placement-columns",
     "LIST",
     "export: the placement file's columns (default: the profile's; Designator, Mid X, Mid Y, Layer, "
     "Rotation, "
     "Part Type, a part attribute)",
     &Options::placementColumns,
     nullptr,
     {"export"}},
    {nullptr,
     "--virtual",
     "PATTERNS",
     "export: designators no machine places (FID*,MH*,TP*), in neither file; parts without pads are too",
     &Options::virtualParts,
     nullptr,
     {"export"}},
    {nullptr,
     "--old-software",
     "TEXT",
     "diff: the software text of Create BOM that reads OLD (default: told from its contents)",
     &Options::oldSoftware,
     nullptr,
     {"diff"}},
    {nullptr, "--new-software", "TEXT", "diff: the same for NEW", &Options::newSoftware, nullptr, {"diff"}},
    {nullptr,
     "--move-tolerance",
     "MILS",
     "diff: how far a board part may move and count as unmoved (default 1; \"0.05mm\" in millimetres)",
     &Options::moveTolerance,
     nullptr,
     {"diff"}},
    {nullptr,
     "--build",
     "N",
     "diff: boards to build: the lines to order and to return for N boards",
     &Options::build,
     nullptr,
     {"diff"}},
    {nullptr,
     "--catalogue",
     "FILE",
     "the parts catalogue: an SQLite file or a postgresql:// address (default: "
     "$XDG_DATA_HOME/tallowin/parts.sqlite)",
     &Options::catalogue,
     nullptr,
     {"catalogue", "attach", "export"}},
    {nullptr,
     "--map",
     "LIST",
     "catalogue import: what the file's headings stand for (\"P/N=Part Number,Mfr=Manufacturer\")",
     &Options::map,
     nullptr,
     {"catalogue"}},
    {nullptr,
     "--part-number-attribute",
     "NAMES",
     "attach: the design's attributes that hold a part number (default: Part Number, PartNumber, "
     "Part No, P/N, PN, Company P/N)",
     &Options::partNumberAttribute,
     nullptr,
     {"attach"}},
};

const FlagOption kFlagOptions[] = {
    {"--dry-run", "list each change the command would make, one line each, and write nothing",
     &Options::dryRun, kWriteDesigns},
    {"--include-virtual",
     "export: parts no machine places in both files all the same",
     &Options::includeVirtual,
     {"export"}},
    {"--verbose",
     "export: list each rotation correction applied, and each part not fitted",
     &Options::verbose,
     {"export"}},
    {"--as-written",
     "compare values and decals as written, not in the house notation",
     &Options::asWritten,
     {"diff"}},
    {"--tsv",
     "one tab-separated line a change on standard output, the summary on standard error",
     &Options::tsv,
     {"diff"}},
    {"--exit-code", "exit 3 when the sides differ", &Options::exitCode, {"diff"}},
};

bool isHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

const FlagOption* findFlagOption(std::string_view name) {
    for (const FlagOption& o : kFlagOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

// The question an option "--<id>" answers; null for any other name.
const Question* questionOption(std::string_view name) {
    return name.starts_with("--") ? findQuestion(name.substr(2)) : nullptr;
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
    case QuestionKind::Number: {
        const auto n = inputTo16(answer);
        return n && *n >= q.least && *n <= q.most
                   ? ""
                   : "takes a number from " + std::to_string(q.least) + " to " + std::to_string(q.most);
    }
    case QuestionKind::File:
        return answer.empty() ? "needs a file name" : "";
    case QuestionKind::Text:
        return "";
    }
    return "";
}

// Takes one option and its value into opt; what is wrong when the call is wrong.
std::string takeOption(const std::string& name, const std::string& value, Options& opt,
                       std::set<std::string>& seen) {
    const ValueOption* o = findValueOption(name);
    const Question* q = o ? nullptr : questionOption(name);
    const std::string key = o ? o->name : name;
    if (!seen.insert(key).second)
        return key + " is given twice";
    if (o) {
        if (takesPath(*o) && value.empty())
            return name + " needs a " + (std::string_view(o->arg) == "DIR" ? "folder" : "file") +
                   " name, not \"\"";
        opt.*(o->field) = value;
        return "";
    }
    // A mistyped answer must not quietly count as No, nor an ignored one as the default.
    if (const std::string fault = answerFault(*q, value); !fault.empty())
        return name + " " + fault + ", not \"" + value + "\"";
    opt.answers.emplace_back(q->id, value);
    return "";
}

Parsed wrong(Parsed call, std::string fault) {
    call.kind = Parsed::Kind::Wrong;
    call.fault = std::move(fault);
    return call;
}

} // namespace

std::span<const ValueOption> valueOptions() {
    return kValueOptions;
}

std::span<const FlagOption> flagOptions() {
    return kFlagOptions;
}

std::string enumerate(const std::vector<std::string_view>& items, std::string_view last) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += std::string(i == 0 ? "" : i + 1 == items.size() ? last : ", ") + std::string(items[i]);
    return out;
}

bool reads(const Command& c, const ValueOption& o) {
    if (o.name == kOutputOption)
        return c.outputSuffix != nullptr;
    if (o.readBy.empty())
        return c.button.has_value();
    return std::find(o.readBy.begin(), o.readBy.end(), c.name) != o.readBy.end();
}

bool reads(const Command& c, const FlagOption& o) {
    return std::find(o.readBy.begin(), o.readBy.end(), c.name) != o.readBy.end();
}

bool takesPath(const ValueOption& o) {
    return std::string_view(o.arg) == "FILE" || std::string_view(o.arg) == "DIR";
}

const ValueOption* findValueOption(std::string_view name) {
    for (const ValueOption& o : kValueOptions)
        if (name == o.name || (o.shortName && name == o.shortName))
            return &o;
    return nullptr;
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

const std::string* answerOf(const Options& opt, std::string_view id) {
    for (const auto& [qid, text] : opt.answers)
        if (qid == id)
            return &text;
    return nullptr;
}

const std::string* givenValue(const Options& opt, std::string_view option) {
    for (const ValueOption& o : kValueOptions)
        if (option == o.name)
            return (opt.*(o.field)).empty() ? nullptr : &(opt.*(o.field));
    return option.starts_with("--") ? answerOf(opt, option.substr(2)) : nullptr;
}

std::vector<std::pair<std::string, std::string>> namedFiles(const Options& opt) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ValueOption& o : kValueOptions)
        if (std::string_view(o.arg) == "FILE" && o.name != kOutputOption && !(opt.*(o.field)).empty())
            out.emplace_back(o.name, opt.*(o.field));
    for (const auto& [id, text] : opt.answers)
        if (const Question* q = findQuestion(id); q && q->kind == QuestionKind::File)
            out.emplace_back("--" + id, text);
    if (opt.command)
        for (std::size_t i = 0; i < opt.operands.size() && i < opt.command->operands.size(); ++i)
            out.emplace_back(std::string(opt.command->operands[i]), opt.operands[i]);
    return out;
}

Parsed parseArguments(const std::vector<std::string>& args) {
    Parsed call;
    if (args.empty()) {
        call.kind = Parsed::Kind::Usage;
        return call;
    }
    if (isHelp(args[0])) {
        call.kind = Parsed::Kind::Help;
        return call;
    }
    if (args[0] == "--version") {
        call.kind = Parsed::Kind::Version;
        return call;
    }
    Options& opt = call.options;
    opt.command = findCommand(args[0]);
    if (!opt.command)
        return wrong(std::move(call), "unknown command \"" + args[0] + "\"");
    std::set<std::string> seen;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A file given by place, for a command that takes them.
        if (!args[i].starts_with("-") && !opt.command->operands.empty()) {
            const auto& places = opt.command->operands;
            if (opt.operands.size() == places.size())
                return wrong(std::move(call), std::string(opt.command->name) + " takes " +
                                                  enumerate({places.begin(), places.end()}) +
                                                  ", not a further \"" + args[i] + "\"");
            opt.operands.push_back(args[i]);
            continue;
        }
        auto [name, value] = splitInline(args[i]);
        if (isHelp(name)) {
            call.kind = Parsed::Kind::CommandHelp;
            return call;
        }
        if (const FlagOption* flag = findFlagOption(name)) {
            if (value)
                return wrong(std::move(call), name + " takes no value");
            if (!seen.insert(name).second)
                return wrong(std::move(call), name + " is given twice");
            opt.*(flag->field) = true;
            continue;
        }
        if (!findValueOption(name) && !questionOption(name))
            return wrong(std::move(call), "unknown option " + name);
        if (!value && i + 1 >= args.size())
            return wrong(std::move(call), name + " needs a value");
        if (std::string fault = takeOption(name, value ? *value : args[++i], opt, seen); !fault.empty())
            return wrong(std::move(call), std::move(fault));
    }
    return call;
}

} // namespace tw::cli
