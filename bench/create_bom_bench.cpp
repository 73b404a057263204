// The whole Create BOM on a generated netlist: read, raw sheet, normalise, change report,
// classify, name and format, save; each step with its share of the total.

#include "bench_steps.h"
#include "bom/bom_build.h"
#include "bom/convert_steps.h"
#include "command/context.h"
#include "command/scripted_dialogs.h"
#include "common/errors.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"

namespace tw::bench {

// Referenced from bench_steps.cpp's list of runs.
void runCreateBom(const Input& input) {
    ReadResult parsed;
    const double read = timeRead(input, parsed);
    Session session(input);
    Context& ctx = session.ctx;
    // The steps of 转换 one by one, in its order.
    const double raw = timeIt([&] { writeRawComponentSheet(ctx, parsed); });
    const double normalise = timeIt([&] {
        bom::checkBomWorkbook(ctx);
        bom::normaliseBom(ctx);
    });
    const double changes = timeIt([&] { bom::writeChangeSheets(ctx); });
    const double classify = timeIt([&] { 分类统计(ctx); });
    const double finish = timeIt([&] { bom::finishBomWorkbook(ctx); });
    double save = -1;
    try {
        save = timeIt([&] { sheet::saveXlsx(*ctx.readerBook, input.folder / "bom.xlsx"); });
    } catch (const Error& e) {
        std::printf("  (save: %s)\n", e.what());
    }

    std::printf(" create BOM\n");
    const double total = read + raw + normalise + changes + classify + finish + std::max(save, 0.0);
    printStep("read netlist", read, total);
    printStep("write raw sheet", raw, total);
    printStep("normalise decals and values", normalise, total);
    printStep("write change report", changes, total);
    printStep("classify and write BOM report", classify, total);
    printStep("name and format sheets", finish, total);
    if (save >= 0)
        printStep("save xlsx", save, total);
    printStep("total", total, total);
    std::printf("  %-34s %9.3f us\n", "per part", 1e6 * total / static_cast<double>(input.parts));
}

} // namespace tw::bench
