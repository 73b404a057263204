// PADS Layout: the components of the open board with their placement, into BomTable, the raw
// component sheet and, when asked for, the placement report.

#include "command/context.h"
#include "command/host_attach.h"
#include "command/questions.h"
#include "common/a1.h"
#include "common/utf8.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/component_columns.h"
#include "layouts/design_parts.h"
#include "sources/pads_columns.h"
#include "sources/placement_report.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

#include <utility>

namespace tw {
namespace {

using namespace component_column;

std::size_t textLength(const Value& v) {
    return decodeUtf8(reportCellText(v)).size();
}

} // namespace

void Layout(Context& ctx) {
    ToolState& st = ctx.state;
    pads::Document* doc = attachDesignWithParts(ctx, pads::DesignKind::Board);
    if (!doc)
        return;
    const std::size_t n = doc->componentCount();

    if (!askYesNo(ctx.dialogs, question::kPlacementReport))
        st.MirrorAnswer = Value("no");
    else
        st.MirrorAnswer = Value(askYesNo(ctx.dialogs, question::kMirrorBottom) ? kMirrorYes : kMirrorNo);
    askPrefixMode(ctx);

    const bool mirror = mirrorsBottom(st.MirrorAnswer);
    Table table(n, kLayoutColumns);
    // Only the widest text is wanted, for the report's columns: no table of the lengths is kept.
    std::size_t widest = 0;
    st.CurRow = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const DesignPart p = designPart(*doc, i);
        st.CurComp = p.component;
        const std::size_t r = static_cast<std::size_t>(st.CurRow);
        writeLayoutColumns(table, r, p, mirror);
        for (std::size_t col = 1; col <= kLayoutColumns; ++col)
            widest = std::max(widest, textLength(table(r, col)));
        ++st.CurRow;
    }
    // Held once, in the state; the sheet and the report read it there.
    st.BomTable = Value(std::move(table));
    st.PartArray = Value();
    const Table& rows = std::as_const(st.BomTable).table();
    const std::filesystem::path source = doc->path();
    const std::string name = doc->name();
    // Read whole: a board the front end lets go of is not held beside its sheet.
    closeReadDesign(ctx, pads::DesignKind::Board);
    doc = nullptr;

    sheet::Worksheet& ws = newReaderSheet(ctx);
    ctx.readerBook->setSource(source);
    const auto last = static_cast<std::size_t>(st.CurRow);
    ws.range(rangeTo("A1", "F", last)).setNumberFormat("@");
    ws.range("A2").resize(n, kLayoutColumns).setValues(rows);
    writePadsTitles(ws, kLayoutColumns);
    ws.range(rangeTo("A1", "M", last)).autoFilter();

    if (st.MirrorAnswer.isText() && st.MirrorAnswer.text() == "no")
        return;
    const ReportFiles files = writePlacementReport(ctx.platform, rows, widest, name);
    // The BOM is still built: the user only has to open the reports another way.
    if (!files.viewerFailure.empty())
        ctx.dialogs.notify(files.viewerFailure + "\nreport.txt and report.csv are in " +
                           files.text.parent_path().string());
}

} // namespace tw
