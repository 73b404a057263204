// Export for assembly on a real board: Create BOM, then the two files, read back with Python's
// csv module and checked against the placement report of the same board.

#include "../hosts/pads/pads_samples.h"
#include "command/questions.h"
#include "export/export_assembly.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/workbook.h"
#include "routing/routing.h"
#include "support/error_of.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace tw {
namespace {

const std::string kBoardName = "kicad_issue23241_partsandattr_real";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return out;
}

std::vector<std::string> fields(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, sep);)
        out.push_back(f);
    return out;
}

// The records of a CSV file as Python's csv module reads them, after its "bom crlf" line.
std::vector<std::string> csvRecords(const std::filesystem::path& file) {
    const auto r = test::runProcess(
        "/usr/bin/python3", {std::string(TALLOWIN_TESTS_DIR) + "/export/assembly_files.py", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    auto out = lines(r.stdOut);
    EXPECT_FALSE(out.empty());
    if (out.empty())
        return out;
    EXPECT_EQ(out.front(), "bom crlf") << file;
    out.erase(out.begin());
    return out;
}

// The sample board after Create BOM with the placement report, unmirrored.
struct BoardExport {
    test::ScratchDir dir;
    test::Harness h{dir.path()};
    pads::PadsHosts pads;

    BoardExport() {
        h.ctx.pads = &pads;
        pads.layout.start();
        pads.layout.open(test::padsSample(kBoardName + ".asc"));
        h.ctx.software = "Layout";
        h.dialogs.answer(question::kPlacementReport, "yes");
        h.dialogs.answer(question::kMirrorBottom, "no");
        h.dialogs.answer(question::kPrefixMode, "0");
        EXPECT_EQ(press(h.ctx, Button::CreateBom), Status::Done)
            << testing::PrintToString(h.dialogs.messages());
    }

    // Designator -> the placement report's X, Y (mils, three decimals), layer and orientation.
    std::map<std::string, std::vector<std::string>> reportFigures() {
        std::map<std::string, std::vector<std::string>> out;
        const auto all = lines(test::readFileBytes(dir.file("report.csv")));
        for (std::size_t i = 2; i < all.size(); ++i) {
            std::string line = all[i];
            std::erase(line, '"');
            const auto f = fields(line, ',');
            out[f.at(4)] = {f.at(9), f.at(10), f.at(7), f.at(8)};
        }
        return out;
    }
};

std::string millimetres(const std::string& mils) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3fmm", std::stod(mils) * 0.0254);
    return buf;
}

#define TW_REQUIRE_BOARD_AND_PYTHON()                                                                        \
    TW_REQUIRE_SAMPLE(test::padsSample(kBoardName + ".asc"));                                                \
    if (!std::filesystem::exists("/usr/bin/python3"))                                                        \
    GTEST_SKIP() << "no /usr/bin/python3 to read the files with its csv module"

TW_SAMPLE_TEST(ExportForAssembly, EveryPartOfTheBoardFittedItsLineCommentedItsOriginAsTheReportHasIt) {
    TW_REQUIRE_BOARD_AND_PYTHON();
    BoardExport run;
    auto& dir = run.dir;
    auto& h = run.h;
    AssemblyExport request{dir.path(), "", "", {}};
    request.originPositions = true;
    const AssemblyFiles files = exportForAssembly(h.ctx, request);
    EXPECT_EQ(files.bom, dir.file(kBoardName + "-bom.csv"));
    EXPECT_EQ(files.placement, dir.file(kBoardName + "-placement.csv"));
    // No part of this board carries a mark; the ICs, connectors and fuses have no value, so
    // Create BOM wrote "NC" for them.
    EXPECT_EQ(h.dialogs.messages().back(), "253 parts: 253 fitted, 0 not fitted\nwrote " +
                                               files.bom.string() + ": 12 lines\nwrote " +
                                               files.placement.string() + ": 253 lines");

    const auto bom = csvRecords(files.bom);
    ASSERT_EQ(bom.size(), 13u);
    EXPECT_EQ(bom[0], "Comment|Designator|Footprint|Quantity");
    EXPECT_EQ(bom[1], "PS2802-4-A|U1,U2,U3,U4|SOP16|4") << "no value: the part type";
    EXPECT_EQ(bom[3], "4.7K|R1,R6,R11,R16,R21,R26,R31,R36,R41,R46,R51,R56,R61,R66,R71,R76|O805|16");
    EXPECT_EQ(bom[12], "SMD030-2|F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,F15,F16|SMD030-2|16");
    std::size_t parts = 0;
    for (std::size_t i = 1; i < bom.size(); ++i) {
        EXPECT_FALSE(bom[i].starts_with("DNP")) << bom[i];
        parts += fields(fields(bom[i], '|').at(1), ',').size();
    }
    EXPECT_EQ(parts, 253u) << "every part of the board once";

    // With --position origin, every part where the placement report puts its origin, in mm.
    const auto report = run.reportFigures();
    const auto placement = csvRecords(files.placement);
    ASSERT_EQ(placement.size(), 254u);
    EXPECT_EQ(placement[0], "Designator|Mid X|Mid Y|Layer|Rotation");
    std::size_t bottom = 0;
    for (std::size_t i = 1; i < placement.size(); ++i) {
        const auto f = fields(placement[i], '|');
        ASSERT_EQ(f.size(), 5u) << placement[i];
        ASSERT_TRUE(report.contains(f[0])) << f[0];
        const auto& r = report.at(f[0]);
        EXPECT_EQ(f[1] + " " + f[2] + " " + f[3] + " " + f[4],
                  millimetres(r[0]) + " " + millimetres(r[1]) + " " + r[2] + " " + r[3])
            << f[0];
        bottom += f[3] == "Bottom";
    }
    EXPECT_EQ(bottom, 192u);
}

TW_SAMPLE_TEST(ExportForAssembly, DnpValuesLeaveBothFilesAndMoreThanHalfNotFittedIsAWarning) {
    TW_REQUIRE_BOARD_AND_PYTHON();
    BoardExport run;
    auto& dir = run.dir;
    auto& h = run.h;
    const AssemblyFiles files = exportForAssembly(h.ctx, {dir.path(), "variant", "", {"10k", "0"}});
    EXPECT_EQ(files.bom, dir.file("variant-bom.csv"));
    const std::string message = h.dialogs.messages().back();
    EXPECT_TRUE(
        message.starts_with("253 parts: 125 fitted, 128 not fitted: value 10K in the design (32), value 0 "
                            "in the design (96)\nwarning: more than half of the parts are not fitted (128 "
                            "of 253): R2, R5, R7, R10, R12 and 123 more\n"))
        << message;
    const auto bom = csvRecords(files.bom);
    ASSERT_EQ(bom.size(), 13u);
    EXPECT_EQ(bom[3].substr(0, 5), "4.7K|");
    EXPECT_EQ(bom[11].substr(0, 12), "DNP|R2,R5,R7") << "the not fitted last, in the sheet's order";
    EXPECT_EQ(bom[12].substr(0, 12), "DNP|R3,R4,R8");
    EXPECT_EQ(files.placementLines, 125u);
    EXPECT_EQ(csvRecords(files.placement).size(), 126u);
}

TEST(ExportForAssembly, ABomWithoutPartsWritesNothing) {
    test::ScratchDir dir;
    test::Harness h(dir.path());
    h.excel.start();
    sheet::Workbook& book = h.excel.addWorkbook();
    book.renameSheet(1, "BOM Report");
    book.sheet(1).range("A1:E1").setList({"No", "Value", "Decal", "QTY", "Name"});
    book.sheet(1).range("A2:D2").setList({"Total:", "", "", "0"});
    EXPECT_EQ(test::errorOf([&] {
                  exportForAssembly(h.ctx, {dir.path(), "empty", "", {}});
              }),
              book.name() + ", sheet \"BOM Report\": no parts to export; nothing written");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // Nor without a BOM sheet.
    book.renameSheet(1, "Compare");
    EXPECT_NE(test::errorOf([&] {
                  exportForAssembly(h.ctx, {dir.path(), "empty", "", {}});
              }).find("no sheet \"BOM Report\" or \"Special BOM\""),
              std::string::npos);
}

} // namespace
} // namespace tw
