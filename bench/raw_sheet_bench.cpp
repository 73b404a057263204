// Reading a netlist into the raw component sheet and saving it, beside libxlsxwriter alone
// writing the same cells.

#include "bench_steps.h"
#include "command/context.h"
#include "command/scripted_dialogs.h"
#include "common/errors.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/xlsx.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"

#include <xlsxwriter.h>

namespace tw::bench {
namespace {

// The baseline: the raw sheet's cells written straight through libxlsxwriter.
void baselineWrite(const ReadResult& r, const std::filesystem::path& file) {
    lxw_workbook* wb = workbook_new(file.c_str());
    workbook_add_worksheet(wb, nullptr); // the raw sheet is the second
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    workbook_add_worksheet(wb, nullptr);
    lxw_format* text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    format_set_border(text, LXW_BORDER_THIN);
    lxw_format* title = workbook_add_format(wb);
    format_set_bold(title);
    format_set_bg_color(title, 0xFF6464);
    format_set_border(title, LXW_BORDER_THIN);
    const char* titles[] = {"No.", "Comment", "Footprint", "Qty", "Designator"};
    for (lxw_col_t c = 0; c < 5; ++c)
        worksheet_write_string(ws, 0, c, titles[c], title);
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(i + 1);
        worksheet_write_string(ws, row, 0, std::to_string(i + 1).c_str(), text);
        worksheet_write_string(ws, row, 1, r.parts[i].comment.c_str(), text);
        worksheet_write_string(ws, row, 2, r.parts[i].footprint.c_str(), text);
        worksheet_write_string(ws, row, 3, "1", text);
        worksheet_write_string(ws, row, 4, r.parts[i].designator.c_str(), text);
    }
    workbook_close(wb);
}

} // namespace

// Referenced from bench_steps.cpp's list of runs.
void runRawSheet(const Input& input) {
    ReadResult parsed;
    const double read = timeRead(input, parsed);
    Session session(input);
    Context& ctx = session.ctx;
    const double sheetTime = timeIt([&] { writeRawComponentSheet(ctx, parsed); });

    const auto ours = input.folder / "raw.xlsx";
    double save = -1;
    try {
        save = timeIt([&] { sheet::saveXlsx(*ctx.readerBook, ours); });
    } catch (const Error& e) {
        std::printf("  (save: %s)\n", e.what());
    }
    const double baseline = timeIt([&] { baselineWrite(parsed, input.folder / "baseline.xlsx"); });

    std::printf(" raw component sheet\n");
    const double total = read + sheetTime + std::max(save, 0.0);
    printStep("read netlist", read, total);
    printStep("write raw sheet (engine)", sheetTime, total);
    if (save >= 0)
        printStep("save xlsx", save, total);
    printStep("total", total, total);
    printRatio("baseline: libxlsxwriter alone", baseline, "", baseline);
    printRatio("total vs baseline", total, "baseline", baseline);
}

} // namespace tw::bench
