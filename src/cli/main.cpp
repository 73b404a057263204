// tallowin-cli: the routing of the window without a window. Every question is answered by an
// option named for its id; results are saved to files.

#include "app/context.h"
#include "app/routing.h"
#include "cli/exit_codes.h"
#include "common/errors.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/scripted_dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace tw;

struct CommandInfo {
    const char* name;
    Button button;
    const char* what;
};

const std::vector<CommandInfo> kCommands = {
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

struct QuestionInfo {
    const char* id;
    const char* arg;
    const char* what;
};

// Every question a command can ask, by its id; the option --<id> answers it.
const std::vector<QuestionInfo> kQuestions = {
    {question::kNetlist, "FILE", "the netlist file of the open-file dialogue (请选择...的net文件)"},
    {question::kPrefixMode, "N",
     "prefix classification: 0 none, N classifies designators with prefixes 1..N (如果元件序号有前缀[1-9])"},
    {question::kDesign, "FILE", "the PADS design file to open when PADS is not running"},
    {question::kPlacementReport, "yes|no",
     "PADS Layout: write the placement report (是否输出(csv,txt格式)坐标文件？)"},
    {question::kMirrorBottom, "yes|no",
     "PADS Layout: mirror X of bottom parts in it (底层PositionX坐标是否镜像？)"},
};

void usage(std::ostream& out) {
    out << "usage: tallowin-cli COMMAND [options]\n\ncommands:\n";
    for (const auto& c : kCommands)
        out << "  " << c.name << std::string(14 - std::string(c.name).size(), ' ') << c.what << "\n";
    out << "\noptions:\n"
           "  --software TEXT      the software box text (\"Protel99se\", \"Altium Designer\", ...)\n"
           "  -o, --output FILE    save the workbook the command made or changed as .xlsx\n"
           "  --workbook FILE      the workbook to work on\n"
           "  --sheet NAME         its active sheet\n"
           "  --find TEXT          the find box text\n"
           "  --layout FILE        open a board (.asc) as the running PADS Layout\n"
           "  --logic FILE         open a schematic (.txt) as the running PADS Logic\n"
           "  --select R1,R2       select these parts of the open design\n"
           "  --design-out FILE    save the design there instead of in place after the command\n"
           "  --help               this list\n"
           "\nanswers to questions (unanswered ones take their default and say so):\n";
    for (const auto& q : kQuestions) {
        const std::string opt = std::string("--") + q.id + " " + q.arg;
        out << "  " << opt << std::string(opt.size() < 21 ? 21 - opt.size() : 1, ' ') << q.what << "\n";
    }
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

} // namespace

int main(int argc, char** argv) {
    using namespace tw::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        usage(std::cerr);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        usage(std::cout);
        return kExitDone;
    }
    const auto cmd = std::find_if(kCommands.begin(), kCommands.end(),
                                  [&](const CommandInfo& c) { return args[0] == c.name; });
    if (cmd == kCommands.end()) {
        std::cerr << "tallowin-cli: unknown command \"" << args[0] << "\"\n";
        usage(std::cerr);
        return kExitUsage;
    }

    tw::ToolState state;
    tw::sheet::SheetApp excel;
    tw::ScriptedDialogs dialogs;
    tw::FixedPlatform platform(std::filesystem::current_path());
    tw::Context ctx{state, excel, dialogs, platform};
    ctx.software = tw::kInitialSoftwareText;
    tw::pads::PadsHosts pads;
    ctx.pads = &pads;
    std::string output, workbook, sheetName, layoutFile, logicFile, selection, designOut;

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return kExitDone;
        }
        if (i + 1 >= args.size()) {
            std::cerr << "tallowin-cli: " << a << " needs a value\n";
            return kExitUsage;
        }
        const std::string& v = args[++i];
        if (a == "--software")
            ctx.software = v;
        else if (a == "-o" || a == "--output")
            output = v;
        else if (a == "--workbook")
            workbook = v;
        else if (a == "--sheet")
            sheetName = v;
        else if (a == "--find")
            ctx.findText = v;
        else if (a == "--layout")
            layoutFile = v;
        else if (a == "--logic")
            logicFile = v;
        else if (a == "--select")
            selection = v;
        else if (a == "--design-out")
            designOut = v;
        else if (const auto q =
                     std::find_if(kQuestions.begin(), kQuestions.end(),
                                  [&](const QuestionInfo& x) { return a == std::string("--") + x.id; });
                 q != kQuestions.end()) {
            // A mistyped answer to a Yes/No question must not quietly count as No.
            if (std::string(q->arg) == "yes|no" && v != "yes" && v != "no") {
                std::cerr << "tallowin-cli: " << a << " takes yes or no, not \"" << v << "\"\n";
                return kExitUsage;
            }
            dialogs.answer(q->id, v);
        } else {
            std::cerr << "tallowin-cli: unknown option " << a << "\n";
            return kExitUsage;
        }
    }

    if (!designOut.empty() && layoutFile.empty() == logicFile.empty()) {
        std::cerr << "tallowin-cli: --design-out needs exactly one of --layout and --logic\n";
        return kExitUsage;
    }

    dialogs.onShown = printShown;
    std::vector<tw::pads::PadsApp*> opened;
    try {
        for (auto [app, file] : {std::pair{&pads.layout, layoutFile}, std::pair{&pads.logic, logicFile}}) {
            if (file.empty())
                continue;
            app->start();
            app->open(file);
            opened.push_back(app);
        }
        for (const auto& name : splitList(selection)) {
            tw::pads::Component* c = nullptr;
            for (auto* app : opened)
                if (!c)
                    c = app->activeDocument()->find(name);
            if (!c) {
                std::cerr << "tallowin-cli: --select: no part " << name << " in the open design\n";
                return kExitUsage;
            }
            c->setSelected(true);
        }
        if (!workbook.empty()) {
            excel.start();
            tw::sheet::Workbook& book = excel.openWorkbook(workbook);
            if (!sheetName.empty())
                book.activate(book.indexOf(book.sheet(sheetName)));
        }
    } catch (const tw::Error& e) {
        std::cout << e.what() << "\n";
        return kExitStopped;
    }

    const tw::Status status = tw::press(ctx, cmd->button);
    for (const auto& report : platform.opened)
        std::cout << "report written: " << report.string() << "\n";
    if (status != tw::Status::Done)
        return kExitStopped;

    // The design as PADS would keep it: a changed one is written back.
    for (auto* app : {&pads.layout, &pads.logic}) {
        tw::pads::Document* doc = app->activeDocument();
        if (!doc)
            continue;
        try {
            if (!designOut.empty() && std::find(opened.begin(), opened.end(), app) != opened.end()) {
                doc->saveAs(designOut);
                std::cout << "saved " << designOut << "\n";
            } else if (doc->modified()) {
                doc->save();
                std::cout << "saved " << doc->path().string() << "\n";
            }
        } catch (const tw::Error& e) {
            std::cout << e.what() << "\n";
            return kExitStopped;
        }
    }

    if (!output.empty()) {
        tw::sheet::Workbook* book = excel.activeWorkbook();
        if (!book) {
            std::cout << "no workbook to save\n";
            return kExitStopped;
        }
        try {
            tw::sheet::saveXlsx(*book, output);
            std::cout << "saved " << output << "\n";
        } catch (const tw::Error& e) {
            std::cout << e.what() << "\n";
            return kExitStopped;
        }
    }
    return kExitDone;
}
