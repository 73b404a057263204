#include "sources/reader_run.h"

#include "command/context.h"
#include "command/host_attach.h"
#include "command/questions.h"
#include "common/a1.h"
#include "common/blanks.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_lines.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/component_columns.h"

#include <algorithm>
#include <map>

namespace tw {

void askPrefixMode(Context& ctx) {
    const std::string answer = askInput(ctx.dialogs, question::kPrefixMode);
    if (const auto n = inputTo16(answer))
        ctx.state.PrefixMode = *n;
}

sheet::Worksheet& newReaderSheet(Context& ctx) {
    sheet::Workbook& book = ctx.excel.addWorkbook();
    ctx.excel.visible = true;
    ctx.readerBook = &book;
    return book.sheet(2);
}

sheet::Workbook& writeRawComponentSheet(Context& ctx, const ReadResult& result) {
    ToolState& st = ctx.state;
    const auto& parts = result.parts;
    const std::size_t n = parts.size();
    const std::size_t last = n + 1;

    sheet::Worksheet& ws = newReaderSheet(ctx);

    ws.range("A1:E1").setList({"No.", "Comment", "Footprint", "Qty", "Designator"});
    auto titles = ws.range("A1:E1");
    titles.setBold(true);
    titles.setFontColor(sheet::rgb(0, 0, 0));
    titles.setFill(sheet::rgb(255, 100, 100));
    const std::size_t formatRows = result.textFormatRows ? result.textFormatRows : last;
    ws.range(rangeTo("A1", "F", formatRows)).setNumberFormat("@");

    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t row = i + 2;
        ws.setValue(row, component_column::kNumber, Value(i + 1));
        ws.setValue(row, component_column::kValue, Value(parts[i].comment));
        ws.setValue(row, component_column::kDecal, Value(parts[i].footprint));
        ws.setValue(row, component_column::kQuantity, Value(1));
        ws.setValue(row, component_column::kDesignator, Value(parts[i].designator));
    }
    ws.all().autoFitColumns();
    ws.all().autoFitRows();
    auto block = ws.range(rangeTo("A1", "E", last));
    block.setBorders();
    block.borderAround();

    st.PartCount = Value(n);
    st.CurRow = static_cast<long long>(last);
    st.BomTable = n == 0 ? Value(Table(0, component_column::kBomColumns))
                         : Value(ws.range(rangeTo("A2", "H", last)).values());
    return *ctx.readerBook;
}

std::string summariseWarnings(const std::vector<std::string>& warnings) {
    std::map<std::string, std::size_t> byKind;
    for (const auto& w : warnings)
        ++byKind[w];
    std::string out;
    for (const auto& [kind, count] : byKind) {
        if (!out.empty())
            out += "\n";
        out += std::to_string(count) + " " + kind;
    }
    return out;
}

namespace {

// A part without a designator never reaches the BOM: a file of only such parts was no design of
// this format, and an empty file (or one of blank lines) is no design at all.
bool anyDesignated(const std::vector<RawComponent>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [](const RawComponent& p) { return !isBlankLine(p.designator); });
}

} // namespace

std::string noComponentsFound(const std::filesystem::path& file, const std::string& format) {
    return "no components found in " + file.string() + (format.empty() ? "" : " as ") + format;
}

void runFileReader(Context& ctx, const FileReader& reader) {
    attachSheetHost(ctx);
    const auto path = ctx.dialogs.openFile(question::kNetlist, reader.filter, reader.title);
    if (!path)
        throw Cancelled();
    askPrefixMode(ctx);
    ReadResult result;
    std::string damaged;
    {
        // The file's lines are let go before the workbook is built: they are most of the memory.
        const TextLines file = readTextLines(*path, ctx.textEncoding);
        // Read as this format, another's headings and coordinates would become parts.
        if (const auto kind = kindByHeading(file); kind && kind != reader.kind)
            throw Error(looksLike(*path, *kind));
        result = reader.read(file);
        if (!anyDesignated(result.parts))
            throw Error(noComponentsFound(*path, reader.format));
        damaged = damagedLinesWarning(file);
    }
    checkPartsFitSheet(path->string(), result.parts.size());
    ctx.platform.progress("components read from " + path->filename().string(), result.parts.size());
    writeRawComponentSheet(ctx, result).setSource(*path);
    std::string notes = summariseWarnings(result.warnings);
    if (!damaged.empty())
        notes = damaged + (notes.empty() ? "" : "\n" + notes);
    if (!notes.empty())
        ctx.dialogs.notify(path->filename().string() + ":\n" + notes);
}

} // namespace tw
