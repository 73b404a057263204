// PADS Logic: the components of the open schematic, straight from the design into BomTable and
// the raw component sheet.

#include "command/context.h"
#include "command/host_attach.h"
#include "common/a1.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/component_columns.h"
#include "layouts/design_parts.h"
#include "sources/pads_columns.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

#include <utility>

namespace tw {

void Logic(Context& ctx) {
    ToolState& st = ctx.state;
    pads::Document* doc = attachDesignWithParts(ctx, pads::DesignKind::Schematic);
    if (!doc)
        return;
    const std::size_t n = doc->componentCount();
    askPrefixMode(ctx);

    Table table(n, component_column::kBomColumns);
    st.CurRow = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const DesignPart p = designPart(*doc, i);
        st.CurComp = p.component;
        writeCommonColumns(table, static_cast<std::size_t>(st.CurRow), p);
        ++st.CurRow;
    }
    st.BomTable = Value(std::move(table));
    const Table& rows = std::as_const(st.BomTable).table();

    sheet::Worksheet& ws = newReaderSheet(ctx);
    ctx.readerBook->setSource(doc->path());
    const auto last = static_cast<std::size_t>(st.CurRow);
    writePadsTitles(ws, component_column::kLogicColumns);
    ws.range(rangeTo("A1", "F", last)).autoFilter();
    ws.range(rangeTo("A1", "F", last)).setNumberFormat("@");
    // The range is narrower than the rows: it takes their first columns, with no copy of them.
    ws.range("A2").resize(n, component_column::kLogicColumns).setValues(rows);
}

} // namespace tw
