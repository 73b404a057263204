#include "export/export_assembly.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_location.h"
#include "catalogue/match.h"
#include "command/context.h"
#include "common/errors.h"
#include "common/utf8.h"
#include "export/assembly_csv.h"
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
#include <cstdlib>
#include <map>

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

// Millimetres in a design unit: mils, or millimetres for a metric board.
double mmPerUnit(const pads::Document& doc) {
    return doc.units() == pads::Units::Metric ? 1.0 : 0.0254;
}

std::string lines(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " line" : " lines");
}

// The catalogue's part of each group, for the columns no field of the BOM gives: from the catalogue
// asked for, else the user's own where there is one.
void addCatalogueParts(std::vector<assembly::Group>& groups, const std::vector<BomSheetRow>& rows,
                       const std::vector<assembly::Column>& columns, const std::vector<DesignPart>& board,
                       std::string where) {
    std::vector<std::string> names;
    for (const auto& c : columns)
        if (c.field == assembly::Field::Attribute)
            names.push_back(c.title);
    if (names.empty())
        return;
    if (where.empty()) {
        std::error_code ec;
        const char* home = std::getenv("HOME");
        if (!std::getenv("XDG_DATA_HOME") && !(home && *home))
            return;
        const auto own = catalogue::defaultCatalogueFile();
        if (!std::filesystem::exists(own, ec))
            return;
        where = own.string();
    }
    catalogue::Catalogue cat = catalogue::Catalogue::open(where, catalogue::OpenMode::Existing);
    const auto lines = catalogue::bomLines(rows);
    const auto matches =
        catalogue::matchLines(cat, lines, {&board, catalogue::defaultPartNumberAttributes()});
    std::map<std::pair<std::string, std::string>, const catalogue::Part*> partOf;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (matches[i].part)
            partOf.try_emplace({lines[i].value, lines[i].decal}, &*matches[i].part);
    for (assembly::Group& g : groups)
        if (const auto it = partOf.find({g.value, g.decal}); it != partOf.end())
            for (const auto& name : names)
                if (const auto text = catalogue::columnOf(*it->second, name))
                    g.catalogue.emplace_back(name, *text);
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
    sheet::Workbook* book = ctx.excel.running() ? ctx.excel.activeWorkbook() : nullptr;
    if (!book)
        throw Error("no BOM workbook is open to export");
    const sheet::Worksheet& ws = bomSheetOf(*book);
    const std::vector<BomSheetRow> rows =
        named(ws, kSpecialBom) ? readSpecialBomSheet(ws) : readBomSheet(ws, BomSheetEnd::LastFilledInA);
    const auto columns = assembly::parseColumns(request.columns.empty() ? assembly::kDefaultColumns
                                                                        : std::string_view(request.columns));
    std::vector<assembly::Group> groups = assembly::assemblyGroups(rows, request.dnpValues);
    if (groups.empty())
        throw Error(book->name() + ", sheet \"" + ws.name() + "\": no parts to export; nothing written");

    pads::Document* doc = pads::runningDesign(ctx.pads, pads::DesignKind::Board);
    std::vector<DesignPart> board;
    if (doc)
        board = designParts(*doc);
    // A workbook made in this run is named after its design, an opened one after its file.
    std::filesystem::path source = book->source();
    if (source.empty())
        source = book->path().empty() ? std::filesystem::path(book->name()) : book->path();
    addCatalogueParts(groups, rows, columns, board, request.catalogue);
    const std::string name = !request.name.empty()
                                 ? request.name
                                 : assemblyName(doc ? doc->path() : std::filesystem::path(), source);

    AssemblyFiles out;
    out.bom = request.folder / (name + "-bom.csv");
    out.dnpLines = static_cast<std::size_t>(
        std::count_if(groups.begin(), groups.end(), [](const assembly::Group& g) { return g.dnp; }));
    out.bomLines = groups.size();
    std::vector<std::pair<std::filesystem::path, std::string>> files = {
        {out.bom, assembly::bomCsv(groups, columns, doc ? &board : nullptr)}};
    if (doc) {
        const auto fitted = assembly::fittedParts(board, groups);
        out.placement = request.folder / (name + "-placement.csv");
        out.placementLines = fitted.size();
        files.emplace_back(out.placement, assembly::placementCsv(fitted, mmPerUnit(*doc)));
    }
    replaceFilesMakingFolders(files);

    std::string message = "wrote " + out.bom.string() + ": " + lines(out.bomLines) + " (" +
                          std::to_string(out.bomLines - out.dnpLines) + " fitted, " +
                          std::to_string(out.dnpLines) + " DNP)";
    if (doc)
        message += "\nwrote " + out.placement.string() + ": " + lines(out.placementLines);
    else
        message += "\nno board is open: no placement file";
    ctx.dialogs.notify(message);
    return out;
}

} // namespace tw
