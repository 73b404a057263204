#include "cli/call_checks.h"

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "command/questions.h"
#include "common/errors.h"
#include "common/text_encoding.h"
#include "export/assembly_profiles.h"
#include "hosts/dialogs.h"
#include "routing/routing.h"
#include "tools/find.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace tw::cli {
namespace {

using Fault = std::optional<std::string>;

// The file's ending in lower case: ".xlsx".
std::string ending(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return ext;
}

// The design the workbook is named after: the last file given by place, else the first of these
// files the call names.
std::optional<std::filesystem::path> designFile(const Options& opt) {
    if (!opt.operands.empty())
        return std::filesystem::path(opt.operands.back());
    for (const char* option : {"--netlist", "--layout", "--logic", "--design", "--workbook"})
        if (const std::string* file = givenValue(opt, option))
            return std::filesystem::path(*file);
    return std::nullopt;
}

bool isSoftwareText(const std::string& text) {
    const auto& list = softwareList();
    return text == kInitialSoftwareText || std::find(list.begin(), list.end(), text) != list.end();
}

Fault checkSoftware(const Options& opt) {
    if (isSoftwareText(opt.software))
        return std::nullopt;
    std::string texts;
    for (const auto& t : softwareList())
        texts += (texts.empty() ? "\"" : ", \"") + t + "\"";
    return "--software \"" + opt.software + "\" is none of the software texts: " + texts + ", \"" +
           kInitialSoftwareText + "\"";
}

Fault checkFileNeed(const Options& opt) {
    if (!opt.command->button) {
        const auto& needs = opt.command->needs;
        if (needs.empty() ||
            std::any_of(needs.begin(), needs.end(), [&](std::string_view o) { return givenValue(opt, o); }))
            return std::nullopt;
        std::string options;
        for (const auto& o : needs)
            options += (options.empty() ? "" : " or ") + std::string(o);
        return std::string(opt.command->name) + " needs " + options;
    }
    const FileNeed* need = fileNeedFor(*opt.command->button, opt.software);
    if (!need || std::any_of(need->options.begin(), need->options.end(),
                             [&](const std::string& o) { return givenValue(opt, o) != nullptr; }))
        return std::nullopt;
    const bool anySoftware = need->route->match == Match::Contains && need->route->software.empty();
    return std::string(opt.command->name) + (anySoftware ? "" : " with --software \"" + opt.software + "\"") +
           " needs " + alternatives(*need);
}

// Where the workbook (or the command's own file) will be saved, refused when it would overwrite a
// file of the call or would not end as the command's suffix does (".xlsx").
Fault checkOutput(Options& opt) {
    const char* suffix = opt.command->outputSuffix;
    if (!opt.output.empty() && !suffix)
        return std::string("-o: ") + opt.command->name + " makes no workbook to save";
    if (!suffix)
        return std::nullopt;
    opt.savePath = opt.output;
    if (const auto design = designFile(opt); design && opt.savePath.empty())
        opt.savePath = design->stem().string() + suffix;
    for (const auto& [option, file] : namedFiles(opt))
        if (!opt.savePath.empty() && sameFile(opt.savePath, file))
            return "the " + std::string(opt.command->outputKind) + " would be saved over " + option + " " +
                   file + (opt.output.empty() ? "; give -o FILE" : "; give -o another file");
    const std::string ext = ending(suffix);
    if (!opt.output.empty() && ending(opt.output) != ext)
        return "-o " + opt.output + ": the " + opt.command->outputKind + " is saved as " + ext +
               ", so its name must end in \"" + ext + "\"";
    const std::filesystem::path folder = std::filesystem::path(opt.output).parent_path();
    if (std::error_code ec; !folder.empty() && !std::filesystem::is_directory(folder, ec))
        return "-o " + opt.output + ": no such folder " + folder.string();
    return std::nullopt;
}

// A folder the command writes into is made (as mkdir -p) when it writes: wrong only when the
// path, or the nearest part of it that exists, is no folder, so that it could never be made.
Fault checkFolder(std::string_view option, const std::string& given) {
    using std::filesystem::file_type;
    for (std::filesystem::path at = given; !at.empty(); at = at.parent_path()) {
        std::error_code ec;
        const file_type type = std::filesystem::status(at, ec).type();
        if (type == file_type::directory || type == file_type::none) // none: hidden here; the write says why
            return std::nullopt;
        if (type != file_type::not_found)
            return std::string(option) + " " + given + ": " +
                   (at == given ? std::string("not a folder") : at.string() + " is not a folder");
        if (at == at.parent_path())
            break;
    }
    return std::nullopt;
}

// The export's own options: only for it, and what they say must make sense before it runs.
Fault checkExportOptions(const Options& opt) {
    const std::string_view command = opt.command->name;
    const bool exporting = command == kExportCommand;
    for (const auto& [given, name] :
         {std::pair{&opt.outDir, "--out-dir"}, std::pair{&opt.columns, "--columns"},
          std::pair{&opt.dnp, "--dnp"}, std::pair{&opt.fitAttribute, "--fit-attribute"},
          std::pair{&opt.placementColumns, "--placement-columns"}, std::pair{&opt.virtualParts, "--virtual"}})
        if (!given->empty() && !exporting)
            return std::string(name) + " is for export, not " + opt.command->name;
    // The house's conventions shape the view's preview of its files as well.
    for (const auto& [given, name] :
         {std::pair{&opt.profile, "--profile"}, std::pair{&opt.profileFile, "--profile-file"},
          std::pair{&opt.rotations, "--rotations"}, std::pair{&opt.position, "--position"}})
        if (!given->empty() && !exporting && command != "assembly-view")
            return std::string(name) + " is for export and assembly-view, not " + opt.command->name;
    if (!opt.profile.empty() && !opt.profileFile.empty())
        return std::string("give --profile or --profile-file, not both");
    if (!opt.profile.empty()) {
        const auto names = assembly::profileNames();
        if (std::find(names.begin(), names.end(), opt.profile) == names.end()) {
            std::vector<std::string_view> quoted(names.begin(), names.end());
            return "--profile \"" + opt.profile +
                   "\" is none of the built-in profiles: " + enumerate(quoted, " and ");
        }
    }
    if (!opt.position.empty() && opt.position != "centre" && opt.position != "center" &&
        opt.position != "origin")
        return "--position takes centre or origin, not \"" + opt.position + "\"";
    if (auto fault = checkFolder("--out-dir", opt.outDir))
        return fault;
    try {
        if (!opt.columns.empty())
            assembly::parseColumns(opt.columns);
        if (!opt.placementColumns.empty())
            assembly::parseColumns(opt.placementColumns, assembly::FileKind::Placement);
    } catch (const Error& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// Whether the command may rewrite the netlist of the call: it writes designs and asks for one.
bool mayRewriteNetlist(const Options& opt) {
    const auto& asks = opt.command->asks;
    const ValueOption* designOut = findValueOption("--design-out");
    return givenValue(opt, "--netlist") && designOut && reads(*opt.command, *designOut) &&
           std::find(asks.begin(), asks.end(), question::kNetlist) != asks.end();
}

// The design or netlist is saved to --design-out after the command: never over another file of
// the call, and never for a command that changes no design; the design opened may take itself
// back unless a netlist could go there.
Fault checkDesignOut(const Options& opt) {
    if (opt.designOut.empty())
        return std::nullopt;
    const std::optional<Button> button = opt.command->button;
    if (button == Button::Compare || button == Button::Find)
        return std::string("--design-out: ") + opt.command->name +
               " changes no design, so there is none to save";
    if (!opt.layoutFile.empty() && !opt.logicFile.empty())
        return std::string("--design-out saves one design: give only one of --layout and --logic");
    if (opt.layoutFile.empty() && opt.logicFile.empty() && !givenValue(opt, "--netlist"))
        return std::string(
            "--design-out needs the design or netlist it saves: --layout, --logic or --netlist");
    const bool netlist = mayRewriteNetlist(opt);
    const std::string& opened = opt.layoutFile.empty() ? opt.logicFile : opt.layoutFile;
    for (const auto& [option, file] : namedFiles(opt))
        if (option != "--design-out" && (netlist || file != opened) && sameFile(opt.designOut, file))
            return std::string(netlist ? "the netlist" : "the design") + " would be saved over " + option +
                   " " + file + "; give --design-out another file";
    return std::nullopt;
}

// A report the command writes must not replace a file the call reads or saves.
Fault checkReports(const Options& opt) {
    const std::filesystem::path folder = opt.reportDir.empty() ? "." : opt.reportDir;
    for (const auto& [name, onYes] : opt.command->reports) {
        const std::string* answer = onYes.empty() ? nullptr : answerOf(opt, onYes);
        if (!onYes.empty() && !(answer && parseYesNo(*answer).value_or(false)))
            continue;
        for (const auto& [option, file] : namedFiles(opt))
            if (sameFile(folder / name, file))
                return option + " " + file + " is the report \"" + std::string(name) + "\" " +
                       opt.command->name + " writes into the report folder; give --report-dir another one";
    }
    return std::nullopt;
}

// A command that runs with certain software texts only needs one: the box as at start is a wrong
// call rather than the box's message.
Fault checkSoftwareGiven(const Options& opt) {
    if (opt.software != kInitialSoftwareText)
        return std::nullopt;
    const std::vector<std::string> choices = softwareChoices(*opt.command);
    if (choices.empty())
        return std::nullopt;
    std::vector<std::string> quoted;
    for (const std::string& t : choices)
        quoted.push_back("\"" + t + "\"");
    return std::string(opt.command->name) + " needs --software: " +
           enumerate(std::vector<std::string_view>(quoted.begin(), quoted.end()), " or ");
}

// --dry-run on a command that writes no design would still write what it makes.
Fault checkFlags(const Options& opt) {
    for (const FlagOption& f : flagOptions())
        if (opt.*(f.field) && !reads(*opt.command, f))
            return std::string(f.name) + ": " + opt.command->name + " does not take it; " +
                   enumerate(f.readBy) + " do";
    return std::nullopt;
}

// Rename works on the schematic of PADS Logic, Align on the board of PADS Layout: a call that
// opens only the other kind of design would change nothing.
Fault checkDesignKind(const Options& opt) {
    const std::optional<Button> button = opt.command->button;
    if (button == Button::Rename && opt.logicFile.empty() && !opt.layoutFile.empty())
        return "rename renumbers the parts of a schematic open in PADS Logic; --layout " + opt.layoutFile +
               " opens a board: give --logic FILE";
    if (button == Button::Align && opt.layoutFile.empty() && !opt.logicFile.empty())
        return "align aligns the labels of a board open in PADS Layout; --logic " + opt.logicFile +
               " opens a schematic: give --layout FILE";
    if (button == Button::Find && !findSearchesPads(opt.software))
        return "find with --software \"" + opt.software +
               "\": Find needs PADS Layout or PADS Logic; give --software Layout or Logic, or none for both";
    return std::nullopt;
}

// The options of a few commands only are refused by the others, which would pass over them.
Fault checkOwnOptions(const Options& opt) {
    for (const char* name : {"--catalogue", "--map", "--part-number-attribute"}) {
        const ValueOption* o = findValueOption(name);
        if (givenValue(opt, name) && !reads(*opt.command, *o))
            return std::string(name) + " is for " + enumerate(o->readBy, " or ") + ", not " +
                   opt.command->name;
    }
    return std::nullopt;
}

} // namespace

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

std::optional<std::string> checkCall(Options& opt) {
    if (auto fault = checkOwnOptions(opt))
        return fault;
    if (auto fault = checkSoftware(opt))
        return fault;
    if (auto fault = checkFolder("--report-dir", opt.reportDir))
        return fault;
    if (!knownEncoding(opt.encoding))
        return "--encoding \"" + opt.encoding + "\" is no encoding iconv knows (see iconv --list)";
    if (auto fault = checkFileNeed(opt))
        return fault;
    if (auto fault = checkDesignKind(opt))
        return fault;
    if (auto fault = checkExportOptions(opt))
        return fault;
    if (auto fault = checkDesignOut(opt))
        return fault;
    if (auto fault = checkReports(opt))
        return fault;
    if (auto fault = checkOutput(opt))
        return fault;
    if (auto fault = checkFlags(opt))
        return fault;
    if (auto fault = checkSoftwareGiven(opt))
        return fault;
    if (opt.command->check)
        if (auto fault = opt.command->check(opt))
            return fault;
    addImpliedAnswers(opt);
    return std::nullopt;
}

} // namespace tw::cli
