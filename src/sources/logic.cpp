// PADS Logic: the components of the open schematic, straight from the design into BomTable and
// the raw component sheet.

#include "command/context.h"
#include "command/host_attach.h"
#include "common/a1.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/pads_attach.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

namespace tw {

void Logic(Context& ctx) {
    ToolState& st = ctx.state;
    pads::Document* doc = attachDesignWithParts(ctx, pads::DesignKind::Schematic);
    if (!doc)
        return;
    const std::size_t n = doc->componentCount();
    askPrefixMode(ctx);

    Table table(n, 8);
    st.CurRow = 1;
    for (std::size_t i = 0; i < n; ++i) {
        pads::Component& c = doc->component(i);
        st.CurComp = &c;
        const std::size_t r = static_cast<std::size_t>(st.CurRow);
        table(r, 1) = Value(r);
        table(r, 2) = Value(c.attribute("Value").value_or("NC"));
        table(r, 3) = Value(c.decal());
        table(r, 4) = Value("1");
        table(r, 5) = Value(c.name());
        table(r, 6) = Value(c.attribute("Manufacturer #1").value_or(""));
        ++st.CurRow;
    }
    st.BomTable = Value(table);

    sheet::Worksheet& ws = newReaderSheet(ctx);
    const auto last = static_cast<std::size_t>(st.CurRow);
    writePadsTitles(ws, {"No.", "Value", "PartDecal", "Qty", "RefDes", "Manufacturer #1"});
    ws.range(rangeTo("A1", "F", last)).autoFilter();
    ws.range(rangeTo("A1", "F", last)).setNumberFormat("@");
    Table block(n, 6);
    for (std::size_t r = 1; r <= n; ++r)
        for (std::size_t c = 1; c <= 6; ++c)
            block(r, c) = table(r, c);
    ws.range("A2").resize(n, 6).setValues(block);
}

} // namespace tw
