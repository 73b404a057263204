#include "cli/cli_run.h"

#include "cli/cli_commands.h"
#include "cli/cli_language.h"
#include "cli/cli_options.h"
#include "cli/exit_codes.h"
#include "cli/local_platform.h"
#include "command/context.h"
#include "command/scripted_dialogs.h"
#include "command/workspace.h"
#include "common/errors.h"
#include "common/text_lines.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "routing/routing.h"
#include "tools/find.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tw::cli {
namespace {

void printShown(const ScriptedDialogs::Shown& s) {
    if (s.kind == "message")
        std::cout << shownText(s.text) << (s.answer != "OK" ? " [" + s.answer + "]" : "") << "\n";
    else
        std::cout << "? " << s.id << ": " << s.answer << "\n";
}

// The parts --select and --select-file name, each with the option (and line) naming it.
std::vector<std::pair<std::string, std::string>> selectedNames(const Options& opt) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& name : splitList(opt.selection))
        out.emplace_back(name, "--select");
    if (opt.selectionFile.empty())
        return out;
    const TextLines file = readTextLines(opt.selectionFile);
    for (std::size_t i = 0; i < file.size(); ++i) {
        const std::string_view text = file.text(i);
        const auto b = text.find_first_not_of(" \t");
        if (b == std::string_view::npos)
            continue;
        const auto e = text.find_last_not_of(" \t");
        out.emplace_back(std::string(text.substr(b, e - b + 1)),
                         "--select-file " + opt.selectionFile + " line " + std::to_string(i + 1));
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
    for (const auto& [name, namedBy] : selectedNames(opt)) {
        pads::Component* c = nullptr;
        for (auto* app : opened)
            if (!c)
                c = app->activeDocument()->find(name);
        if (!c) {
            return wrongCall(namedBy + ": no part " + name + " in the open design");
        }
        c->setSelected(true);
    }
    if (!opt.workbook.empty()) {
        ws.excel().start();
        sheet::Workbook& book = ws.excel().openWorkbook(opt.workbook);
        if (!opt.sheetName.empty()) {
            const sheet::Worksheet* named = book.findSheet(opt.sheetName);
            if (!named) {
                std::string sheets;
                for (std::size_t i = 1; i <= book.sheetCount(); ++i)
                    sheets += (i > 1 ? ", \"" : "\"") + book.sheet(i).name() + "\"";
                return wrongCall("--sheet \"" + opt.sheetName + "\": " + opt.workbook +
                                 " has no such sheet; its sheets: " + sheets);
            }
            book.activate(book.indexOf(*named));
        }
    }
    return std::nullopt;
}

// The design as PADS would keep it: a changed one is written back, or to --design-out unless the
// netlist went there.
void saveDesigns(const Options& opt, Workspace& ws, const std::vector<pads::PadsApp*>& opened) {
    const Context& ctx = ws.context();
    if (!ctx.netlistSaved.empty())
        std::cout << "saved " << ctx.netlistSaved.string() << "\n";
    const bool designOut = !opt.designOut.empty() && ctx.netlistSaved.empty();
    for (auto* app : {&ws.pads()->layout, &ws.pads()->logic}) {
        pads::Document* doc = app->activeDocument();
        if (!doc)
            continue;
        if (designOut && std::find(opened.begin(), opened.end(), app) != opened.end()) {
            doc->saveAs(opt.designOut);
            std::cout << "saved " << opt.designOut << "\n";
        } else if (doc->modified()) {
            doc->save();
            std::cout << "saved " << doc->path().string() << "\n";
        }
    }
}

// What saveDesigns would refuse, for a preview that saves nothing: Error when a design it would
// write cannot be written back without losing bytes.
void requireDesignsWritable(const Options& opt, Workspace& ws, const std::vector<pads::PadsApp*>& opened) {
    const bool designOut = !opt.designOut.empty() && ws.context().netlistSaved.empty();
    for (auto* app : {&ws.pads()->layout, &ws.pads()->logic})
        if (const pads::Document* doc = app->activeDocument())
            if (doc->modified() ||
                (designOut && std::find(opened.begin(), opened.end(), app) != opened.end()))
                doc->currentLines().requireWritable();
}

// A stop: its message on standard output, where the system's messages go, and on standard error.
int stopped(const std::string& shown) {
    const std::string message = shownText(shown);
    std::cout << message << "\n" << std::flush;
    std::cerr << message << "\n";
    return kExitStopped;
}

// A command that ended before its end: the message it stopped with, already on standard output,
// goes to standard error too. A command that gave up after a message (a board without parts) was
// stopped by what the message says, not cancelled.
int commandStopped(const ScriptedDialogs& dialogs, Status status) {
    const auto& shown = dialogs.shown();
    const auto messages = dialogs.messages();
    const bool endedOnAMessage = !shown.empty() && shown.back().kind == "message";
    if (status == Status::Cancelled && !endedOnAMessage)
        return stopped("tallowin-cli: cancelled");
    if (messages.empty())
        return stopped("tallowin-cli: stopped");
    std::cerr << shownText(messages.back()) << "\n";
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

// A change of the preview as a line: designator, attribute or netlist line, before and after,
// separated by tabs.
void printChange(const DesignChange& c) {
    std::cout << c.designator << "\t" << c.attribute << "\t" << c.before << "\t" << c.after << "\n";
}

// A command no button starts: its own files, which it names, or the message it stopped with.
int runOwn(const Options& opt, Context& ctx) {
    try {
        return opt.command->own(opt, ctx);
    } catch (const Cancelled&) {
        return stopped("tallowin-cli: cancelled");
    } catch (const std::exception& e) {
        return stopped(e.what());
    }
}

} // namespace

int wrongCall(const std::string& message) {
    const std::string line = "tallowin-cli: " + shownText(message) + "\n";
    std::cout << line << std::flush;
    std::cerr << line;
    return kExitUsage;
}

int run(const Options& opt) {
    ScriptedDialogs dialogs;
    const std::filesystem::path reports =
        opt.reportDir.empty() ? std::filesystem::current_path() : std::filesystem::path(opt.reportDir);
    // Progress is for a person watching, never for a script reading a pipe.
    LocalPlatform platform(reports, isatty(STDERR_FILENO) ? &std::cerr : nullptr);
    Workspace ws(dialogs, platform);
    Context& ctx = ws.context();
    setTextEncoding(ctx, opt.encoding);
    ctx.software = opt.software;
    ctx.findText = opt.findText;
    ctx.preview = opt.dryRun;
    // The netlist a command rewrites goes to --design-out, the design only when it rewrote none.
    if (givenValue(opt, "--netlist"))
        ctx.netlistOut = opt.designOut;
    for (const auto& [id, text] : opt.answers)
        dialogs.answer(id, text);
    if (opt.command->prior)
        opt.command->prior(opt, ws.state());
    // A preview lists the changes first, then what the command said.
    std::vector<ScriptedDialogs::Shown> shown;
    if (opt.dryRun)
        dialogs.onShown = [&](const ScriptedDialogs::Shown& s) { shown.push_back(s); };
    else
        dialogs.onShown = printShown;

    std::vector<pads::PadsApp*> opened;
    try {
        if (const auto exit = prepare(opt, ws, opened))
            return *exit;
    } catch (const std::exception& e) {
        return stopped(e.what());
    }

    if (opt.command->own)
        return runOwn(opt, ctx);
    // A design given only to be read is not needed once read, unless it is to be written out.
    ctx.closeReadDesigns = opt.designOut.empty();
    const Status status = press(ctx, *opt.command->button);
    if (opt.dryRun) {
        for (const DesignChange& c : ctx.changes)
            printChange(c);
        for (const auto& s : shown)
            printShown(s);
        if (status != Status::Done)
            return commandStopped(dialogs, status);
        try {
            requireDesignsWritable(opt, ws, opened);
        } catch (const std::exception& e) {
            return stopped(e.what());
        }
        return kExitDone;
    }
    listReports(platform);
    if (status != Status::Done)
        return commandStopped(dialogs, status);
    if (opt.command->button == Button::Find)
        for (const auto& line : findSummary(ctx))
            std::cout << line << "\n";
    try {
        saveDesigns(opt, ws, opened);
        // Only the workbook is left to save: the designs and the command's tables go first, so
        // a large board is not held while its workbook is deflated and written.
        for (auto* app : {&ws.pads()->layout, &ws.pads()->logic})
            app->close();
        ctx.state.BomTable = Value();
        ctx.state.WorkTable = Value();
        ctx.state.PartArray = Value();
        if (opt.command->outputSuffix && opt.savePath.empty())
            return wrongCall("no design file to name the workbook after: give -o FILE");
        if (!opt.savePath.empty() && !saveWorkbook(opt.savePath, ws, platform))
            return stopped("no workbook to save");
    } catch (const std::exception& e) {
        return stopped(e.what());
    }
    return kExitDone;
}

} // namespace tw::cli
