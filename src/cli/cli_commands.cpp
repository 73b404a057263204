#include "cli/cli_commands.h"

#include "cli/catalogue_commands.h"
#include "cli/cli_diff.h"
#include "cli/cli_options.h"
#include "cli/exit_codes.h"
#include "command/context.h"
#include "command/questions.h"
#include "command/tool_state.h"
#include "export/assembly_view.h"
#include "export/export_assembly.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/placement_report.h"
#include "tools/rename.h"

#include <algorithm>
#include <iostream>

namespace tw::cli {
namespace {

// The board BOM mirrors bottom X as a Layout reader run was answered; --mirror-bottom
// stands for that answer, and without it no reader ran.
void mirrorAnswerOfAReaderRun(const Options& opt, ToolState& st) {
    if (const std::string* text = answerOf(opt, question::kMirrorBottom))
        st.MirrorAnswer = Value(parseYesNo(*text).value_or(false) ? kMirrorYes : kMirrorNo);
}

// The page of the board --layout opened, its lines from the --workbook opened, if any; with a
// profile, the preview of the placement as that house reads it.
int assemblyView(const Options& opt, Context& ctx) {
    AssemblyViewJob job{opt.savePath, ctx.excel.running() ? ctx.excel.activeWorkbook() : nullptr};
    job.profile = opt.profile;
    job.profileFile = opt.profileFile;
    job.rotations = opt.rotations;
    job.originPositions = opt.position == "origin";
    AssemblyView(ctx, job);
    std::cout << "saved " << opt.savePath << "\n";
    return kExitDone;
}

// The assembly house's files of the --workbook opened and the --layout board, if any.
int exportFiles(const Options& opt, Context& ctx) {
    AssemblyExport request{opt.outDir.empty() ? std::filesystem::path(".")
                                              : std::filesystem::path(opt.outDir),
                           "", opt.columns, splitList(opt.dnp), opt.catalogue};
    request.placementColumns = opt.placementColumns;
    request.fitAttributes = splitList(opt.fitAttribute);
    request.virtualPatterns = splitList(opt.virtualParts);
    request.includeVirtual = opt.includeVirtual;
    request.originPositions = opt.position == "origin";
    request.profile = opt.profile;
    request.profileFile = opt.profileFile;
    request.rotations = opt.rotations;
    request.verbose = opt.verbose;
    exportForAssembly(ctx, request);
    return kExitDone;
}

// The software texts of the commands whose routine, not the routing, stops without one naming
// its host.
const std::pair<std::string_view, std::vector<std::string_view>> kRoutineSoftware[] = {
    {"add-value", {"Layout", "Logic"}},
    {"modify", {"Layout", "Logic", "Protel99se"}},
    {"align", {"Layout"}},
};

// Naming the workbook is choosing it.
const ImpliedAnswer kImpliedAnswers[] = {
    {"format-bom", "--workbook", question::kConfirmWorkbook, "yes"},
};

} // namespace

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {.name = "create-bom",
         .button = Button::CreateBom,
         .help = "Create BOM: read the design, build the BOM workbook",
         .asks = {question::kNetlist, question::kPrefixMode, question::kDesign, question::kPlacementReport,
                  question::kMirrorBottom},
         .outputSuffix = "-bom.xlsx",
         .reports = {{kPlacementReportText, question::kPlacementReport},
                     {kPlacementReportCsv, question::kPlacementReport}}},
        {.name = "format-bom",
         .button = Button::FormatBom,
         .help =
             "Format BOM: the \"Special BOM\" of --workbook, or with --software Layout the board's BOM "
             "split\n"
             "                by side or by mount type (there --mirror-bottom is the answer a Layout reader\n"
             "                run gave; none without it)",
         .asks = {question::kConfirmWorkbook, question::kChooseWorkbook, question::kRefDesColumns,
                  question::kSplitByLayer, question::kKeepPartType, question::kDesign},
         .outputSuffix = "-special.xlsx",
         .prior = &mirrorAnswerOfAReaderRun,
         .earlier = {question::kMirrorBottom}},
        {.name = "compare",
         .button = Button::Compare,
         .help = "Compare a BOM sheet with the design",
         .asks = {question::kNetlist},
         .outputSuffix = "-compare.xlsx"},
        {.name = "modify",
         .button = Button::Modify,
         .help = "Modify the design or netlist from a BOM sheet",
         .asks = {question::kNetlist}},
        {.name = "pads-protel",
         .button = Button::PadsProtel,
         .help = "PADS-Protel netlist check",
         .asks = {question::kConfirmBoard, question::kDesign, question::kNetlist}},
        {.name = "add-value", .button = Button::AddValue, .help = "Add Value"},
        {.name = "rename",
         .button = Button::Rename,
         .help = "Renumber parts",
         .asks = {question::kRenumberPrefix, question::kRenumberStart},
         .reports = {{kRenumberReportName}}},
        {.name = "align", .button = Button::Align, .help = "Align labels", .asks = {question::kCenterRefDes}},
        {.name = "find", .button = Button::Find, .help = "Find part"},
        {.name = "assembly-view",
         .button = std::nullopt,
         .help = "Assembly view: one HTML page of the board --layout and its BOM lines, Create BOM's or\n"
                 "                those of the \"BOM Report\" of --workbook; with --profile, the placement\n"
                 "                as that house reads it",
         .asks = {question::kPrefixMode},
         .outputSuffix = "-assembly.html",
         .own = &assemblyView,
         .needs = {"--layout"},
         .outputKind = "page"},
        {.name = kExportCommand,
         .button = std::nullopt,
         .help = "Export for assembly: from the BOM Report or Special BOM of --workbook and, with --layout,\n"
                 "                the board, the BOM and placement files of the --profile into --out-dir",
         .own = &exportFiles,
         .needs = {"--workbook"}},
        {.name = kDiffCommand,
         .button = std::nullopt,
         .help = "Revisions: what changed from OLD to NEW, each a BOM workbook, a netlist or a PADS design,\n"
                 "                part by part and BOM line by line, as NAME-diff.xlsx and a summary",
         .asks = {question::kPrefixMode},
         .outputSuffix = "-diff.xlsx",
         .own = &diffFiles,
         .operands = {"OLD", "NEW"},
         .check = &checkDiffCall},
        {.name = "catalogue",
         .button = std::nullopt,
         .help = "The parts catalogue of --catalogue: import a CSV or an .xlsx sheet, list it, find a\n"
                 "                text in it, export it as a CSV or .xlsx",
         .own = &catalogueCommand,
         .outputKind = "catalogue",
         .operands = {"import|list|find|export", "FILE|TEXT"},
         .check = &checkCatalogueCall},
        {.name = "attach",
         .button = std::nullopt,
         .help = "Attach part numbers: the lines of the BOM Report of --workbook matched against the\n"
                 "                catalogue, as the new sheet \"Purchasing\"",
         .outputSuffix = "-purchasing.xlsx",
         .own = &attachCommand,
         .needs = {"--workbook"}},
    };
    return table;
}

const Command* findCommand(std::string_view name) {
    const auto& table = commands();
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const Command& c) { return name == c.name; });
    return it == table.end() ? nullptr : &*it;
}

const std::vector<FileNeed>& fileNeeds() {
    static const std::vector<FileNeed> table = [] {
        std::vector<FileNeed> out;
        for (const Route& r : routes()) {
            if (r.file.empty())
                continue;
            // A PADS design is given by opening it as the running application or as the answer.
            FileNeed need{&r, {}};
            for (const ValueOption& o : valueOptions())
                if (r.file == question::kDesign && o.opens && r.software == o.opens)
                    need.options.emplace_back(o.name);
            need.options.push_back("--" + std::string(r.file));
            out.push_back(std::move(need));
        }
        return out;
    }();
    return table;
}

const FileNeed* fileNeedFor(Button button, const std::string& software) {
    const Route* route = routeFor(button, software);
    for (const FileNeed& n : fileNeeds())
        if (n.route == route)
            return &n;
    return nullptr;
}

std::vector<std::string> softwareChoices(const Command& c) {
    std::vector<std::string> out;
    for (const auto& [name, texts] : kRoutineSoftware)
        if (name == c.name)
            out.assign(texts.begin(), texts.end());
    if (!out.empty() || !c.button || routeFor(*c.button, kInitialSoftwareText))
        return out;
    for (const Route& r : routes())
        if (r.button == *c.button && std::find(out.begin(), out.end(), r.software) == out.end())
            out.emplace_back(r.software);
    return out;
}

std::span<const ImpliedAnswer> impliedAnswers() {
    return kImpliedAnswers;
}

void addImpliedAnswers(Options& opt) {
    for (const ImpliedAnswer& a : kImpliedAnswers)
        if (a.command == opt.command->name && givenValue(opt, a.option) && !answerOf(opt, a.question))
            opt.answers.emplace_back(a.question, a.answer);
}

std::string alternatives(const FileNeed& need) {
    std::string out;
    for (const auto& o : need.options)
        out += (out.empty() ? "" : " or ") + o;
    return out;
}

} // namespace tw::cli
