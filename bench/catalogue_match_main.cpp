// The parts catalogue at scale: a BOM Report of LINES lines matched against a catalogue of PARTS
// parts in an SQLite file, beside the same match done in memory by a hash table, the floor an
// indexed lookup is measured against.
//   tallowin-bench-catalogue [LINES PARTS]   (default 100000 200000)

#include "bench_steps.h"
#include "catalogue/attach.h"
#include "catalogue/catalogue.h"
#include "catalogue/match.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "layouts/bom_sheet.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>

namespace {

using namespace tw;
using catalogue::Part;

constexpr const char* kDecals[] = {"0402", "0603", "0805", "1206"};
constexpr const char* kHouseDecals[] = {"O402", "O603", "O805", "1206"};

// Line j's value: a resistance as Create BOM leaves it ("1234R").
std::string valueOf(std::size_t j) {
    return std::to_string(j) + "R";
}

// 70 % of the lines have one part, 20 % two, 10 % none; the rest of the parts match no line.
std::vector<Part> catalogueParts(std::size_t lines, std::size_t parts) {
    std::vector<Part> out;
    out.reserve(parts);
    const std::size_t one = lines * 7 / 10, two = lines * 9 / 10;
    for (std::size_t j = 0; j < two && out.size() < parts; ++j)
        for (std::size_t k = 0; k < (j < one ? 1u : 2u); ++k)
            out.push_back({.partNumber = "P" + std::to_string(out.size()),
                           .partClass = "Resistor",
                           .value = valueOf(j),
                           .decal = std::string("R") + kDecals[j % 4],
                           .manufacturer = "Yageo",
                           .mpn = "RC" + std::to_string(j),
                           .supplier = "LCSC",
                           .supplierNumber = "C" + std::to_string(out.size())});
    while (out.size() < parts)
        out.push_back({.partNumber = "P" + std::to_string(out.size()),
                       .value = "X" + std::to_string(out.size()),
                       .decal = "SOT-23"});
    return out;
}

// The "BOM Report": one class row, then a line a value, one designator each.
void writeBomReport(sheet::Workbook& book, std::size_t lines) {
    book.renameSheet(1, "BOM Report");
    sheet::Worksheet& ws = book.sheet(1);
    ws.setValue(2, 1, Value("Resister"));
    for (std::size_t j = 0; j < lines; ++j) {
        const std::size_t r = j + 3;
        ws.setValue(r, 1, Value(j + 1));
        ws.setValue(r, 2, Value(valueOf(j)));
        ws.setValue(r, 3, Value(kHouseDecals[j % 4]));
        ws.setValue(r, 4, Value(1));
        ws.setValue(r, 5, Value("R" + std::to_string(j + 1)));
    }
}

std::size_t parse(const char* a, std::size_t fallback) {
    std::size_t n = 0;
    const std::string s = a ? a : "";
    return std::from_chars(s.data(), s.data() + s.size(), n).ec == std::errc() && n ? n : fallback;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t lines = parse(argc > 1 ? argv[1] : nullptr, 100000);
    const std::size_t parts = parse(argc > 2 ? argv[2] : nullptr, 200000);
    const auto folder = std::filesystem::temp_directory_path() / "tallowin-bench";
    std::filesystem::create_directories(folder);
    const auto file = folder / "catalogue.sqlite";
    for (const char* end : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + end);
    std::printf("\n== %zu BOM lines against a catalogue of %zu parts (SQLite)\n", lines, parts);

    const std::vector<Part> stock = catalogueParts(lines, parts);
    catalogue::Catalogue cat = catalogue::Catalogue::open(file.string(), catalogue::OpenMode::Create);
    const double import = bench::timeIt([&] { cat.importParts(stock); });
    bench::printStep("import (one transaction)", import, import);

    tw::bench::Input input;
    input.folder = folder;
    bench::Session session(input);
    sheet::Workbook& book = session.excel.addWorkbook();
    writeBomReport(book, lines);

    std::vector<catalogue::BomLine> bom;
    const double read = bench::timeIt(
        [&] { bom = catalogue::bomLines(readBomSheet(book.sheet(1), BomSheetEnd::LastFilledInA)); });
    std::vector<catalogue::LineMatch> matches;
    const double match = bench::timeIt([&] { matches = catalogue::matchLines(cat, bom); }, 3);

    // The floor: the same lookups in a hash table of the parts already in memory.
    std::size_t floorHits = 0;
    const double floor = bench::timeIt(
        [&] {
            std::unordered_multimap<std::string, const Part*> byKey;
            byKey.reserve(stock.size());
            for (const Part& p : stock)
                byKey.emplace(catalogue::houseValue(p.value, false) + '\n' + catalogue::houseDecal(p.decal),
                              &p);
            floorHits = 0;
            for (const auto& l : bom)
                floorHits += byKey.count(l.value + '\n' + l.decal);
        },
        3);
    std::size_t matched = 0, several = 0, none = 0;
    for (const auto& m : matches)
        matched += m.outcome == catalogue::Outcome::Matched,
            several += m.outcome == catalogue::Outcome::SeveralMatches,
            none += m.outcome == catalogue::Outcome::NoMatch;
    std::printf("  %zu matched, %zu several matches, %zu no match (the floor finds %zu candidates)\n",
                matched, several, none, floorHits);
    bench::printStep("read the BOM Report's lines", read, read + match);
    bench::printRatio("match (indexed lookups, one read)", match, "in-memory hash match", floor);

    const double attach = bench::timeIt([&] {
        catalogue::attachPartNumbers(session.ctx, {file.string(), {}});
    });
    bench::printStep("attach: read, match, write the sheet", attach, attach);
    const double save = bench::timeIt([&] { sheet::saveXlsx(book, folder / "purchasing.xlsx"); });
    bench::printStep("save the workbook", save, attach + save);
    return 0;
}
