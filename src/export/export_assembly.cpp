#include "export/export_assembly.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_location.h"
#include "catalogue/match.h"
#include "command/context.h"
#include "common/blanks.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/utf8.h"
#include "export/assembly_checks.h"
#include "export/assembly_csv.h"
#include "export/assembly_design.h"
#include "export/assembly_plan.h"
#include "export/assembly_profiles.h"
#include "hosts/dialogs.h"
#include "hosts/pads/document.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"
#include "layouts/printable_bom_sheet.h"
#include "sources/placement_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tw {
namespace {

constexpr std::string_view kBomReport = "BOM Report";
constexpr std::string_view kSpecialBom = "Special BOM";

bool named(const sheet::Worksheet& ws, std::string_view name) {
    return upperCase(ws.name()) == upperCase(name);
}

const sheet::Worksheet& bomSheetOf(sheet::Workbook& book) {
    const sheet::Worksheet& active = book.activeSheet();
    if (named(active, kBomReport) || named(active, kSpecialBom))
        return active;
    for (const auto name : {kBomReport, kSpecialBom})
        if (const sheet::Worksheet* ws = book.findSheet(name))
            return *ws;
    throw Error(book.name() + ": no sheet \"BOM Report\" or \"Special BOM\" to export");
}

std::string lines(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " line" : " lines");
}

std::string reasons(const std::vector<assembly::Reason>& list) {
    std::string out;
    for (const auto& r : list)
        out += (out.empty() ? "" : ", ") + r.why + " (" + std::to_string(r.designators.size()) + ")";
    return out;
}

std::size_t count(const std::vector<assembly::Reason>& list) {
    std::size_t n = 0;
    for (const auto& r : list)
        n += r.designators.size();
    return n;
}

std::string signedNumber(double v) {
    const double r = std::round(v * 1000) / 1000;
    return (r > 0 ? "+" : "") + formatNumber(r == 0 ? 0 : r);
}

// "D1 (SOD123): turned +180, moved 0, +0.25 mm, by rotations.csv, line 2 (SOD*)".
std::string correctionLine(const assembly::Placement& p) {
    const assembly::Correction& c = *p.correction;
    std::string out = p.part->designator + " (" + p.part->decal + "):";
    if (c.rotation != 0)
        out += " turned " + signedNumber(c.rotation);
    if (c.dx != 0 || c.dy != 0)
        out += std::string(c.rotation != 0 ? "," : "") + " moved " + signedNumber(c.dx) + ", " +
               signedNumber(c.dy) + " mm";
    return out + ", by " + c.from;
}

// The catalogue's matched part of each designator, as the attribute columns name it, for the
// columns the design's parts leave empty: from the catalogue asked for, else the user's own where
// there is one.
assembly::ColumnTexts catalogueTexts(const std::vector<BomSheetRow>& rows,
                                     const std::vector<assembly::Column>& bom,
                                     const std::vector<assembly::Column>& placement,
                                     const std::vector<DesignPart>& design, std::string where) {
    std::vector<std::string> names;
    for (const auto* columns : {&bom, &placement})
        for (const auto& c : *columns)
            if (c.source == assembly::Source::Attribute) {
                names.push_back(c.title);
                names.insert(names.end(), c.attributes.begin(), c.attributes.end());
            }
    if (names.empty())
        return {};
    if (where.empty()) {
        std::error_code ec;
        const char* home = std::getenv("HOME");
        if (!std::getenv("XDG_DATA_HOME") && !(home && *home))
            return {};
        const auto own = catalogue::defaultCatalogueFile();
        if (!std::filesystem::exists(own, ec))
            return {};
        where = own.string();
    }
    catalogue::Catalogue cat = catalogue::Catalogue::open(where, catalogue::OpenMode::Existing);
    const auto lines = catalogue::bomLines(rows);
    const auto matches =
        catalogue::matchLines(cat, lines, {&design, catalogue::defaultPartNumberAttributes()});
    assembly::ColumnTexts out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!matches[i].part)
            continue;
        std::vector<std::pair<std::string, std::string>> texts;
        for (const auto& name : names)
            if (const auto text = catalogue::columnOf(*matches[i].part, name))
                texts.emplace_back(name, *text);
        for (const auto& d : lines[i].designators)
            out.try_emplace(std::string(trimBlanks(d)), texts);
    }
    return out;
}

assembly::Profile profileOf(const AssemblyExport& r) {
    if (!r.profileFile.empty())
        return assembly::readProfileFile(r.profileFile);
    return assembly::builtInProfile(r.profile.empty() ? assembly::kDefaultProfile
                                                      : std::string_view(r.profile));
}

} // namespace

std::string assemblyName(const std::filesystem::path& board, const std::filesystem::path& workbook) {
    if (!board.empty())
        return board.stem().string();
    std::string stem = workbook.stem().string();
    for (const std::string_view suffix : {"-bom", "-special", "-compare"})
        if (stem.size() > suffix.size() && stem.ends_with(suffix)) {
            stem.resize(stem.size() - suffix.size());
            break;
        }
    return stem;
}

AssemblyFiles exportForAssembly(Context& ctx, const AssemblyExport& request) {
    const assembly::Profile profile = profileOf(request);
    const auto bomColumns =
        request.columns.empty() ? profile.bom.columns : assembly::parseColumns(request.columns);
    const auto placementColumns =
        request.placementColumns.empty()
            ? profile.placement.columns
            : assembly::parseColumns(request.placementColumns, assembly::FileKind::Placement);
    assembly::PartOptions options;
    options.fit = {request.dnpValues, request.fitAttributes};
    options.virtualPatterns = request.virtualPatterns;
    options.includeVirtual = request.includeVirtual;
    options.position = request.originPositions ? assembly::Position::Origin : assembly::Position::PadsCentre;
    if (!request.rotations.empty())
        options.rotations = assembly::readRotationRules(request.rotations);

    sheet::Workbook* book = ctx.excel.running() ? ctx.excel.activeWorkbook() : nullptr;
    if (!book)
        throw Error("no BOM workbook is open to export");
    const sheet::Worksheet& ws = bomSheetOf(*book);
    const std::vector<BomSheetRow> rows =
        named(ws, kSpecialBom) ? readSpecialBomSheet(ws) : readBomSheet(ws, BomSheetEnd::LastFilledInA);

    pads::Document* board = pads::runningDesign(ctx.pads, pads::DesignKind::Board);
    std::vector<DesignPart> boardParts;
    if (board)
        boardParts = designParts(*board);
    const assembly::DesignTexts texts =
        board ? assembly::DesignTexts{boardParts, board->name(), 0} : assembly::designTexts(ctx, *book);
    const assembly::Plan plan =
        assembly::makePlan(rows, texts.parts.empty() && !board ? nullptr : &texts.parts, board,
                           board ? &boardParts : nullptr, options);
    if (plan.parts == 0)
        throw Error(book->name() + ", sheet \"" + ws.name() + "\": no parts to export; nothing written");

    // A workbook made in this run is named after its design, an opened one after its file.
    std::filesystem::path source = book->source();
    if (source.empty())
        source = book->path().empty() ? std::filesystem::path(book->name()) : book->path();
    const std::string name = !request.name.empty()
                                 ? request.name
                                 : assemblyName(board ? board->path() : std::filesystem::path(), source);

    const double mm = board ? assembly::mmPerUnit(*board) : 1.0;
    const auto bomLines = assembly::bomFileLines(plan, profile, options.fit);
    const auto rowsOut = assembly::placementRows(plan, profile, options.includeVirtual, mm);
    const assembly::CheckResult checked =
        assembly::checkFiles(bomLines, rowsOut, board != nullptr, profile, mm);
    if (!checked.faults.empty()) {
        std::string message = "export stopped; nothing written:";
        for (const auto& f : checked.faults)
            message += "\n" + f;
        throw Error(message);
    }

    AssemblyFiles out;
    out.parts = plan.parts;
    out.fitted = plan.fitted;
    out.bom = request.folder / (name + profile.bom.suffix);
    out.bomLines = bomLines.size();
    out.dnpLines = static_cast<std::size_t>(
        std::count_if(bomLines.begin(), bomLines.end(), [](const auto& l) { return !l.line->fitted; }));
    const assembly::ColumnTexts fromCatalogue =
        catalogueTexts(rows, bomColumns, placementColumns, texts.parts, request.catalogue);
    std::vector<std::pair<std::filesystem::path, std::string>> files = {
        {out.bom, assembly::bomCsv(bomLines, profile, bomColumns, &fromCatalogue)}};
    if (board) {
        out.placement = request.folder / (name + profile.placement.suffix);
        out.placementLines = rowsOut.size();
        files.emplace_back(out.placement,
                           assembly::placementCsv(rowsOut, profile, placementColumns, mm, &fromCatalogue));
    }

    const std::size_t notFitted = count(plan.notFitted);
    std::string message = std::to_string(plan.parts) + " parts: " + std::to_string(plan.fitted) +
                          " fitted, " + std::to_string(notFitted) + " not fitted";
    if (!plan.notFitted.empty())
        message += ": " + reasons(plan.notFitted);
    if (!plan.virtualParts.empty())
        message += "\n" + std::to_string(count(plan.virtualParts)) + " placed by no machine, " +
                   (request.includeVirtual ? "kept in both files" : "in neither file") + ": " +
                   reasons(plan.virtualParts);
    if (texts.ncTakenAsFilledIn)
        message +=
            "\n" + std::to_string(texts.ncTakenAsFilledIn) + " parts of " + texts.from +
            " read \"NC\", which Create BOM writes for a part without a value: taken as fitted; open the "
            "design (--layout or --logic) for its own values";
    std::vector<std::string> warnings = plan.warnings;
    // A board whose values Create BOM filled in reads "NC" for most of its parts: say so loudly.
    if (2 * notFitted > plan.fitted + notFitted) {
        std::vector<std::string> some;
        for (const auto& r : plan.notFitted)
            some.insert(some.end(), r.designators.begin(), r.designators.end());
        warnings.push_back("more than half of the parts are not fitted (" + std::to_string(notFitted) +
                           " of " + std::to_string(plan.fitted + notFitted) +
                           "): " + assembly::someOf(some, 5));
    }
    warnings.insert(warnings.end(), checked.warnings.begin(), checked.warnings.end());
    for (const auto& w : warnings)
        message += "\nwarning: " + w;
    if (request.verbose) {
        for (const auto& p : plan.placements)
            if (p.correction)
                message += "\ncorrected " + correctionLine(p);
        for (const auto& r : plan.notFitted)
            message +=
                "\nnot fitted, " + r.why + ": " + assembly::someOf(r.designators, r.designators.size());
    }

    replaceFilesMakingFolders(files);
    message += "\nwrote " + out.bom.string() + ": " + lines(out.bomLines);
    if (out.dnpLines)
        message += " (" + std::to_string(out.dnpLines) + " not fitted)";
    if (board)
        message += "\nwrote " + out.placement.string() + ": " + lines(out.placementLines);
    else
        message += "\nno board is open: no placement file";
    ctx.dialogs.notify(message);
    return out;
}

} // namespace tw
