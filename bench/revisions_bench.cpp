// Revisions on generated designs: two netlists of n parts (the second a revision of the first) and
// two boards (every hundredth part moved), each diff timed whole, read to saved workbook, beside
// Create BOM of the new side on its own, read to saved workbook.

#include "bench_steps.h"
#include "bom/bom_build.h"
#include "command/questions.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/xlsx.h"
#include "netlist_generator.h"
#include "revisions/diff_sheets.h"
#include "revisions/revisions.h"
#include "routing/routing.h"
#include "sources/readers.h"

#include <fstream>

namespace tw::bench {
namespace {

revisions::Reader createBomReader(const std::string& software) {
    const Route* r = routeFor(Button::CreateBom, software);
    return r ? r->routine : nullptr;
}

std::filesystem::path written(const Input& input, const std::string& name, const std::string& bytes) {
    const auto file = input.folder / name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// Create BOM of the file through the routing's reader, its workbook saved.
double createBomSeconds(const Input& input, const std::filesystem::path& file, const char* software) {
    return timeIt([&] {
        Session s(input);
        s.ctx.software = software;
        s.dialogs.answer(question::kNetlist, file.string());
        s.dialogs.answer(question::kDesign, file.string());
        s.dialogs.answer(question::kPrefixMode, "0");
        createBomReader(software)(s.ctx);
        转换(s.ctx);
        sheet::saveXlsx(*s.ctx.readerBook, input.folder / "revision-bom.xlsx");
    });
}

struct Timed {
    double seconds = 0;
    std::size_t changes = 0;
    std::string summary;
};

Timed diffSeconds(const Input& input, const std::filesystem::path& a, const std::filesystem::path& b) {
    Timed t;
    t.seconds = timeIt([&] {
        Session s(input);
        revisions::DiffJob job;
        job.oldSide.file = a;
        job.newSide.file = b;
        job.readerFor = &createBomReader;
        job.prefixAnswer = "0";
        const revisions::Diff d = revisions::diffRevisions(s.ctx, job);
        sheet::saveXlsx(revisions::writeDiffWorkbook(s.excel, d), input.folder / "revision-diff.xlsx");
        t.changes = d.parts.changes.size();
        t.summary = revisions::summary(d);
    });
    return t;
}

void printPair(const char* what, std::size_t parts, const Timed& diff, double createBom) {
    std::printf(" revisions, two %s of %zu parts (%zu changes: %s)\n", what, parts, diff.changes,
                diff.summary.c_str());
    printRatio("create BOM of the new side", createBom, "itself", createBom);
    printRatio("diff, read to saved workbook", diff.seconds, "create BOM", createBom);
    std::printf("  %-34s %9.3f us\n", "per part of a side",
                1e6 * diff.seconds / static_cast<double>(2 * parts));
}

} // namespace

// Referenced from bench_steps.cpp's list of runs.
void runRevisions(const Input& input) {
    const std::size_t n = input.parts;
    const auto netA = written(input, "revision-a-" + std::to_string(n) + ".net", input.netlist);
    const auto netB =
        written(input, "revision-b-" + std::to_string(n) + ".net", generateProtel99seRevision(n));
    printPair("netlists", n, diffSeconds(input, netA, netB), createBomSeconds(input, netB, "Protel99se"));

    const auto boardA = written(input, "revision-a-" + std::to_string(n) + ".asc", generatePadsBoard(n));
    const auto boardB = written(input, "revision-b-" + std::to_string(n) + ".asc", generatePadsBoard(n, 100));
    printPair("boards", n, diffSeconds(input, boardA, boardB), createBomSeconds(input, boardB, "Layout"));
}

} // namespace tw::bench
