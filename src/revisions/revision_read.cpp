#include "revisions/revision_read.h"

#include "bom/bom_build.h"
#include "bom/convert_steps.h"
#include "bom/grouping.h"
#include "command/context.h"
#include "command/tool_state.h"
#include "command/workspace.h"
#include "common/blanks.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/line_tokens.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "layouts/bom_sheet.h"
#include "layouts/component_columns.h"
#include "layouts/design_parts.h"
#include "layouts/printable_bom_sheet.h"
#include "revisions/side_kind.h"
#include "sources/reader_run.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tw::revisions {
namespace {

using namespace component_column;

// The dialogs of a side's reader: the file asked for is the side's, the placement report is never
// written, the prefix question is put to the user once for both sides, and the notices are kept.
class SideDialogs final : public Dialogs {
public:
    SideDialogs(Dialogs& inner, std::filesystem::path file, ReadSession& session)
        : m_inner(inner), m_file(std::move(file)), m_session(session) {}

    Answer message(const std::string& id, const std::string& text, const std::string& title,
                   Buttons buttons) override {
        if (buttons == Buttons::Ok) {
            notes.push_back(text);
            return Answer::Ok;
        }
        if (id == question::kPlacementReport || id == question::kMirrorBottom)
            return Answer::No;
        return m_inner.message(id, text, title, buttons);
    }
    std::string input(const std::string& id, const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override {
        if (id != question::kPrefixMode)
            return m_inner.input(id, prompt, title, defaultText);
        if (!m_session.prefixAnswer)
            m_session.prefixAnswer = m_inner.input(id, prompt, title, defaultText);
        return *m_session.prefixAnswer;
    }
    std::optional<std::filesystem::path> openFile(const std::string&, const std::string&,
                                                  const std::string&) override {
        return m_file;
    }

    std::vector<std::string> notes;

private:
    Dialogs& m_inner;
    std::filesystem::path m_file;
    ReadSession& m_session;
};

// A context of its own, so the user's workbooks, designs and shared state stay as they were.
struct OwnRun {
    OwnRun(Context& ctx, const std::filesystem::path& file, ReadSession& session)
        : dialogs(ctx.dialogs, file, session), own(state, excel, dialogs, ctx.platform) {
        own.pads = &pads;
        setTextEncoding(own, ctx.textEncoding);
    }
    ToolState state;
    sheet::SheetApp excel;
    pads::PadsHosts pads;
    SideDialogs dialogs;
    Context own;
};

// Create BOM's building after the reader; as written, its steps but the normalisation.
void buildBom(Context& own, Notation notation) {
    if (notation == Notation::House) {
        转换(own);
        return;
    }
    bom::checkBomWorkbook(own);
    own.state.PartArray = Value();
    bom::writeChangeSheets(own);
    bom::classifyTakingBomTable(own);
    bom::finishBomWorkbook(own);
}

std::vector<std::string> namedDesignators(const BomSheetRow& row) {
    std::vector<std::string> out;
    // A list edited by hand may have spaces after its commas; empty pieces name no part.
    for (const std::string& d : row.designators)
        if (const std::string_view t = trimBlanks(d); !t.empty())
            out.emplace_back(t);
    return out;
}

std::vector<RevisionLine> reportLines(const sheet::Worksheet& report) {
    std::vector<RevisionLine> out;
    for (const auto& [className, row] : bomGroupRows(readBomSheet(report, BomSheetEnd::LastFilledInA)))
        out.push_back({className, row.value.toText(), row.decal.toText(), bom::quantityOf(row.quantity),
                       namedDesignators(row)});
    return out;
}

// The parts of the "Change Report" Create BOM wrote, in the order read. Blanks around a designator
// are no part of its name, as a BOM sheet's list has none.
std::vector<RevisionPart> changeReportParts(const sheet::Worksheet& changes) {
    std::vector<RevisionPart> out;
    const std::size_t last = changes.lastFilledRow(kNumber);
    out.reserve(last > 1 ? last - 1 : 0);
    for (std::size_t r = 2; r <= last; ++r)
        out.push_back({std::string(trimBlanks(changes.value(r, kDesignator).toText())),
                       changes.value(r, kValue).toText(),
                       changes.value(r, kDecal).toText(),
                       {},
                       std::nullopt});
    return out;
}

Revision builtRevision(const SideFile& side, const sheet::Workbook& book) {
    return {side.file, changeReportParts(book.sheet(3)), reportLines(book.sheet(1)), {}};
}

// The design's attributes, its value apart (that is the part's value), its part type among them.
std::vector<std::pair<std::string, std::string>> designAttributes(const DesignPart& p) {
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back("Part Type", p.partType);
    for (const auto& [name, value] : p.attributes) {
        if (pads::equalsNoCase(name, "Value"))
            continue;
        const bool known =
            std::any_of(out.begin(), out.end(), [&name = name](const auto& kv) { return kv.first == name; });
        if (!known)
            out.emplace_back(name, value);
    }
    return out;
}

// What the PADS document adds to its parts: attributes, and a board's placement.
void addDesignDetails(Revision& r, pads::Document& doc) {
    if (doc.componentCount() != r.parts.size())
        return;
    const bool board = doc.kind() == pads::DesignKind::Board;
    const double mil = doc.fromMils(1.0);
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const DesignPart p = designPart(doc, i);
        r.parts[i].attributes = designAttributes(p);
        if (board)
            r.parts[i].placement = Placement{p.x / mil, p.y / mil, p.orientation, p.layerNumber, p.layer};
    }
}

Revision readDesign(Context& ctx, const SideFile& side, const std::string& software, ReadSession& session) {
    const Reader reader = session.readerFor ? session.readerFor(software) : nullptr;
    if (!reader)
        throw Error(side.file.string() + ": \"" + software + "\" is no software Create BOM reads");
    OwnRun run(ctx, side.file, session);
    run.own.software = software;
    reader(run.own);
    if (!run.own.readerBook)
        throw Error(run.dialogs.notes.empty() ? side.file.string() + ": no components to compare"
                                              : run.dialogs.notes.back());
    buildBom(run.own, session.notation);
    Revision r = builtRevision(side, *run.own.readerBook);
    for (pads::PadsApp* app : {&run.pads.layout, &run.pads.logic})
        if (pads::Document* doc = app->activeDocument())
            addDesignDetails(r, *doc);
    r.notes = std::move(run.dialogs.notes);
    return r;
}

// The columns of Create BOM's own sheets that tell what its rules did, not what the part is.
constexpr std::array<std::string_view, 2> kFlagTitles = {"V-Change", "D-Change"};

// A component sheet (a "List Report" or "Change Report", or the raw component sheet) names its
// designator column so.
bool isComponentSheet(const sheet::Worksheet& ws) {
    const std::string title = ws.value(1, kDesignator).toText();
    return title == "Designator" || title == "RefDes";
}

struct SheetParts {
    ReadResult result;
    std::vector<std::vector<std::pair<std::string, std::string>>> attributes; // by part, if any
};

SheetParts componentSheetParts(const sheet::Worksheet& ws) {
    std::vector<std::pair<std::size_t, std::string>> columns; // the attribute columns and titles
    for (std::size_t c = kDesignator + 1; c <= ws.storedCols(1); ++c) {
        const std::string title = ws.value(1, c).toText();
        if (!title.empty() && std::find(kFlagTitles.begin(), kFlagTitles.end(), title) == kFlagTitles.end())
            columns.emplace_back(c, title);
    }
    std::size_t last = 1;
    for (std::size_t c = kNumber; c <= kDesignator; ++c)
        last = std::max(last, ws.lastFilledRow(c));
    SheetParts out;
    for (std::size_t r = 2; r <= last; ++r) {
        out.result.parts.push_back(
            {ws.value(r, kDesignator).toText(), ws.value(r, kDecal).toText(), ws.value(r, kValue).toText()});
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const auto& [c, title] : columns)
            attributes.emplace_back(title, ws.value(r, c).toText());
        out.attributes.push_back(std::move(attributes));
    }
    return out;
}

std::string sheetPlace(const SideFile& side, const sheet::Worksheet& ws, std::size_t row) {
    return side.file.string() + ", \"" + ws.name() + "\" row " + std::to_string(row);
}

// A BOM sheet's parts: each designator of a group row with the row's value and decal. A row whose
// quantity is not its count of designators is counted by its designators, and says so.
SheetParts bomSheetParts(const SideFile& side, const sheet::Worksheet& ws, std::vector<std::string>& notes) {
    const bool special = pads::equalsNoCase(ws.name(), "Special BOM");
    SheetParts out;
    for (const auto& [className, row] :
         bomGroupRows(special ? readSpecialBomSheet(ws) : readBomSheet(ws, BomSheetEnd::LastFilledInA))) {
        const std::vector<std::string> named = namedDesignators(row);
        const double quantity = bom::quantityOf(row.quantity);
        if (named.empty())
            notes.push_back(sheetPlace(side, ws, row.row) + ": " + row.value.toText() + " " +
                            row.decal.toText() + " names no part; left out");
        else if (!row.quantity.isEmpty() && quantity != static_cast<double>(named.size()))
            notes.push_back(sheetPlace(side, ws, row.row) + ": quantity " + formatNumber(quantity) + " for " +
                            std::to_string(named.size()) + " designators; counted by its designators");
        for (const std::string& d : named)
            out.result.parts.push_back({d, row.decal.toText(), row.value.toText()});
    }
    return out;
}

std::string sheetList(sheet::Workbook& book) {
    std::string out;
    for (std::size_t i = 1; i <= book.sheetCount(); ++i)
        out += (i > 1 ? ", \"" : "\"") + book.sheet(i).name() + "\"";
    return out;
}

Revision readWorkbook(Context& ctx, const SideFile& side, ReadSession& session) {
    const std::unique_ptr<sheet::Workbook> book = sheet::openXlsx(side.file);
    const std::string name = side.sheet.empty() ? kReportSheet : side.sheet;
    const sheet::Worksheet* ws = book->findSheet(name);
    if (!ws)
        throw Error(side.file.string() + ": no sheet \"" + name +
                    "\" to compare; its sheets: " + sheetList(*book));
    std::vector<std::string> notes;
    const bool components = isComponentSheet(*ws);
    SheetParts parts = components ? componentSheetParts(*ws) : bomSheetParts(side, *ws, notes);
    OwnRun run(ctx, side.file, session);
    writeRawComponentSheet(run.own, parts.result);
    buildBom(run.own, session.notation);
    Revision r = builtRevision(side, *run.own.readerBook);
    if (components && r.parts.size() == parts.attributes.size())
        for (std::size_t i = 0; i < r.parts.size(); ++i)
            r.parts[i].attributes = std::move(parts.attributes[i]);
    r.notes = std::move(notes);
    return r;
}

} // namespace

Revision readRevision(Context& ctx, const SideFile& side, ReadSession& session) {
    if (side.software.empty()) {
        const SideKind kind = sideKind(side.file, ctx.textEncoding);
        return kind.workbook ? readWorkbook(ctx, side, session)
                             : readDesign(ctx, side, kind.software, session);
    }
    if (isWorkbookFile(side.file))
        throw Error(side.file.string() + " is a workbook; \"" + side.software +
                    "\" names the software of a design or netlist");
    return readDesign(ctx, side, side.software, session);
}

} // namespace tw::revisions
