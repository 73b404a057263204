// PADS Layout: the components of the open board with their placement, into BomTable, the raw
// component sheet and, when asked for, the placement report.

#include "app/context.h"
#include "common/a1.h"
#include "common/number_text.h"
#include "common/utf8.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/layout_rows.h"
#include "sources/pads_attach.h"
#include "sources/placement_report.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

#include <charconv>

namespace tw {
namespace {

// Format(x, "0.000").
std::string threeDecimals(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

std::size_t textLength(const Value& v) {
    return decodeUtf8(reportCellText(v)).size();
}

} // namespace

void fillLayoutRow(Table& t, std::size_t r, const pads::Document& doc, const pads::Component& c,
                   bool mirrorBottom) {
    const std::string layer = doc.layerName(c.layer());
    const std::string x = threeDecimals(c.positionX());
    t(r, 1) = Value(r);
    t(r, 2) = Value(c.attribute("Value").value_or("NC"));
    t(r, 3) = Value(c.decal());
    t(r, 4) = Value("1");
    t(r, 5) = Value(c.name());
    t(r, 7) = Value(c.pins().size());
    t(r, 8) = Value(layer);
    t(r, 9) = Value(c.orientation());
    t(r, 10) = mirrorBottom && layer == "Bottom" ? Value(-parsePlainDecimal(x).value_or(0)) : Value(x);
    t(r, 11) = Value(threeDecimals(c.positionY()));
    t(r, 12) = Value(c.isSmd() ? "Yes" : "No");
    t(r, 13) = Value(c.glued() ? "Yes" : "No");
}

void Layout(Context& ctx) {
    ToolState& st = ctx.state;
    pads::Document* doc = attachDesignWithParts(ctx, pads::DesignKind::Board);
    if (!doc)
        return;
    const std::size_t n = doc->componentCount();

    if (ctx.dialogs.message(question::kPlacementReport, "是否输出(csv,txt格式)坐标文件？", "Tallowin",
                            Buttons::YesNo) != Answer::Yes)
        st.MirrorAnswer = Value("no");
    else
        st.MirrorAnswer = Value(ctx.dialogs.message(question::kMirrorBottom, "底层PositionX坐标是否镜像？",
                                                    "Tallowin", Buttons::YesNo) == Answer::Yes
                                    ? kMirrorYes
                                    : kMirrorNo);
    askPrefixMode(ctx);

    const bool mirror = mirrorsBottom(st.MirrorAnswer);
    Table table(n, 13);
    Table lengths(n, 13);
    std::size_t widest = 0;
    st.CurRow = 1;
    for (std::size_t i = 0; i < n; ++i) {
        pads::Component& c = doc->component(i);
        st.CurComp = &c;
        const std::size_t r = static_cast<std::size_t>(st.CurRow);
        fillLayoutRow(table, r, *doc, c, mirror);
        table(r, 6) = Value(c.attribute("Manufacturer #1").value_or(""));
        for (std::size_t col = 1; col <= 13; ++col) {
            lengths(r, col) = Value(textLength(table(r, col)));
            widest = std::max(widest, textLength(table(r, col)));
        }
        ++st.CurRow;
    }
    st.BomTable = Value(table);
    st.PartArray = Value(lengths);

    sheet::Worksheet& ws = newReaderSheet(ctx);
    const auto last = static_cast<std::size_t>(st.CurRow);
    ws.range(rangeTo("A1", "F", last)).setNumberFormat("@");
    ws.range("A2").resize(n, 13).setValues(table);
    writePadsTitles(ws, {"No.", "Value", "PartDecal", "Qty", "RefDes", "Manufacturer #1", "Pins", "layer",
                         "Orient.", "X", "Y", "SMD", "Glued"});
    ws.range(rangeTo("A1", "M", last)).autoFilter();

    if (!(st.MirrorAnswer.isText() && st.MirrorAnswer.text() == "no"))
        writePlacementReport(ctx.platform, table, widest, doc->name());
}

} // namespace tw
