// Format BOM through the real tallowin-cli, its workbooks read back with openpyxl as users' tools
// see them: sheet names and order, merges, filters, fills, texts that stay texts.

#include "cli/exit_codes.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/sample_test.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tw {
namespace {

using test::runProcess;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Each line is a whole line of view.
void expectLines(const std::string& view, const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        EXPECT_TRUE(contains(view, line + "\n")) << line << "\n" << view;
}

// workbook_cells.py's lines and sheet_layout.py's for the sheets named.
std::string openpyxlView(const std::filesystem::path& file, const std::vector<std::string>& sheets) {
    std::vector<std::string> args = {std::string(TALLOWIN_TESTS_DIR) + "/bom/workbook_cells.py",
                                     file.string()};
    args.insert(args.end(), sheets.begin(), sheets.end());
    const auto cells = runProcess("/usr/bin/python3", args);
    EXPECT_EQ(cells.exitCode, 0) << cells.out;
    args[0] = std::string(TALLOWIN_TESTS_DIR) + "/format/sheet_layout.py";
    const auto layout = runProcess("/usr/bin/python3", args);
    EXPECT_EQ(layout.exitCode, 0) << layout.out;
    return cells.out + layout.out;
}

std::vector<std::string> linesOf(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

#define TW_REQUIRE_PYTHON()                                                                                  \
    do {                                                                                                     \
        if (!std::filesystem::exists("/usr/bin/python3"))                                                    \
            GTEST_SKIP() << "no /usr/bin/python3 to read the workbook with openpyxl";                        \
    } while (0)

// A BOM sheet as Create BOM leaves one: a class row, parts with short and long designator lists.
std::filesystem::path writeBomSheet(const test::ScratchDir& dir) {
    sheet::Workbook book("bom");
    sheet::Worksheet& ws = book.sheet(1);
    ws.range(1, 1, kMaxRows, 5).setNumberFormat("@");
    const std::vector<std::vector<Value>> rows = {
        {"No", "Value", "Decal", "QTY", "Name"},           {"Capacitor", Value(), Value(), "8", Value()},
        {"1", "104", "0805", "7", "C1,C2,C3,C4,C5,C6,C7"}, {"2", "105", "0603", "1", ",C9"},
        {"Total:", Value(), Value(), "8", Value()},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 5; ++c)
            ws.setValue(r + 1, c + 1, rows[r][c]);
    const auto path = dir.file("bom.xlsx");
    sheet::saveXlsx(book, path);
    return path;
}

TEST(CliFormatBom, PrintableBomInFrontOfTheSheets) {
    TW_REQUIRE_PYTHON();
    test::ScratchDir dir;
    const auto input = writeBomSheet(dir);
    const auto out = dir.file("printable.xlsx");
    const auto r = runProcess(TALLOWIN_CLI, {"format-bom", "--workbook", input.string(), "--confirm-workbook",
                                             "yes", "--refdes-columns", "5", "-o", out.string()});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    const std::string view = openpyxlView(out, {"Special BOM", "Sheet1"});
    expectLines(view, {
                          "sheets: Special BOM, Sheet1, Sheet2, Sheet3",
                          "Special BOM merges: D3:D4 A3:A4 B3:B4 C3:C4 E1:I1",
                          "Special BOM filter: A1:E1",
                          // A kind's number, value, decal and quantity print beside its first
                          // designators, at the top of their merged cells.
                          "Special BOM not at the top: none",
                          "Special BOM table A1:I6 without borders: none",
                          "Sheet1 merges: ", // the input is not changed
                          "Special BOM!A1 \"No\" bold fill=20C5FB",
                          "Special BOM!E1 \"Name\" bold fill=20C5FB",
                          "Special BOM!A2 \"Capacitor\" bold fill=FF6464",
                          "Special BOM!D2 8 bold fill=FF6464",
                          "Special BOM!A3 1",
                          "Special BOM!C3 \"0805\"",
                          "Special BOM!I3 \"C5\"",
                          "Special BOM!F4 \"C7\"",
                          "Special BOM!A5 2 bold fill=FF6464",
                          "Special BOM!F5 \"C9\" bold fill=FF6464",
                          "Special BOM!A6 \"Total:\" bold fill=FF6464",
                          "Sheet1!E3 \"C1,C2,C3,C4,C5,C6,C7\"",
                      });
    EXPECT_FALSE(contains(view, "Special BOM!A7")) << view;
}

TEST(CliFormatBom, PrintableBomStops) {
    test::ScratchDir dir;
    const auto input = writeBomSheet(dir);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"format-bom"}, "请打开需要处理的Excel格式BOM清单"},
        // Naming the workbook confirms it, unless the call answers no.
        {{"format-bom", "--workbook", input.string(), "--confirm-workbook", "no"},
         "请确定打开的Excel文件,是您将要处理的文件."},
        {{"format-bom", "--software", "Logic"}, "如果是输出Layout的特殊BOM,请选择Layout软件!!!"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        const auto out = dir.file("never.xlsx");
        args.insert(args.end(), {"-o", out.string()});
        const auto r = runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
        EXPECT_TRUE(contains(r.out, c.message)) << r.out;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// The widths sheet_layout.py gives the columns of sheet, by letter.
std::map<std::string, double> columnWidths(const std::string& view, const std::string& sheet) {
    std::map<std::string, double> out;
    for (const auto& line : linesOf(view, sheet + " widths:")) {
        std::istringstream in(line.substr(sheet.size() + 8));
        for (std::string item; in >> item;)
            out[item.substr(0, item.find('='))] = std::stod(item.substr(item.find('=') + 1));
    }
    return out;
}

struct LayoutCase {
    const char* split;
    const char* keep;
};

// Runs the board BOM on board; the openpyxl view of its three sheets.
std::string runBoardBom(const test::ScratchDir& dir, const std::filesystem::path& board, LayoutCase c,
                        std::vector<std::string> extra = {}) {
    const auto out = dir.file(std::string("board-") + c.split + c.keep + ".xlsx");
    std::vector<std::string> args = {
        "format-bom", "--software",       "Layout", "--layout", board.string(), "--split-by-layer",
        c.split,      "--keep-part-type", c.keep,   "-o",       out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = runProcess(TALLOWIN_CLI, args);
    EXPECT_EQ(r.exitCode, cli::kExitDone) << r.out;
    if (r.exitCode != cli::kExitDone)
        return {};
    return openpyxlView(out, {"BOM Report", "List Report", "Change Report"});
}

TEST(CliFormatBom, BoardBomOnTheSmallBoard) {
    TW_REQUIRE_PYTHON();
    test::ScratchDir dir;
    const auto board =
        dir.write("board.asc", test::readFileBytes(std::string(TALLOWIN_TEST_DATA) +
                                                   "/pads_layout_smd_and_dip_on_both_sides.asc"));
    const std::string view = runBoardBom(dir, board, {"yes", "yes"});
    expectLines(view, {
                          "sheets: BOM Report, List Report, Change Report",
                          "BOM Report filter: A1:E1",
                          "List Report filter: A1:M10",
                          "Change Report filter: A1:O10",
                          "BOM Report!A1 \"No.\" bold fill=20BCBE",
                          "BOM Report!A2 \"Top layer:\" bold fill=FF6464",
                          "BOM Report!D2 7 bold fill=FF6464",
                          "BOM Report!A3 \"Chip\" bold fill=60FECD",
                          "BOM Report!E6 \"R1,R2\"",
                          "BOM Report!C12 \"1%-O603\"",
                          "BOM Report!A13 \"Bottom layer:\" bold fill=FF6464",
                          "BOM Report!A18 \"Total:\" bold fill=E082EC",
                          "List Report!C2 \"R0603\"",
                          "List Report!A1 \"No.\" bold fill=FEA090",
                          "Change Report!C2 \"O603\"",
                          "Change Report!O2 \"Yes\"",
                          "Change Report!O1 \"D-Change\" bold fill=FEA090",
                          "Change Report!L6 \"No\"",
                          // Every sheet's texts at the top of their rows; the lists ruled like
                          // the BOM Report.
                          "BOM Report not at the top: none",
                          "List Report not at the top: none",
                          "Change Report not at the top: none",
                          "List Report table A1:M10 without borders: none",
                          "Change Report table A1:O10 without borders: none",
                      });
    // The lists' columns fit their texts: "PartDecal" at 15 points bold needs over 11 digits, no
    // column grows past the cap.
    for (const std::string sheet : {"List Report", "Change Report"}) {
        SCOPED_TRACE(sheet);
        const auto widths = columnWidths(view, sheet);
        for (const char* col : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}) {
            ASSERT_TRUE(widths.contains(col)) << col << "\n" << view;
            EXPECT_LE(widths.at(col), 40) << col;
        }
        EXPECT_GT(widths.at("C"), 11) << view;
    }

    const std::string bare = runBoardBom(dir, board, {"no", "no"});
    expectLines(bare, {"BOM Report!A2 \"SMT Part:\" bold fill=FF6464", "BOM Report!A3 1"});
    EXPECT_FALSE(contains(bare, "fill=60FECD")) << "no class heading row left\n" << bare;
}

TEST(CliFormatBom, LayoutMirrorBottomStandsForTheReadersAnswer) {
    TW_REQUIRE_PYTHON();
    test::ScratchDir dir;
    const auto board =
        dir.write("board.asc", test::readFileBytes(std::string(TALLOWIN_TEST_DATA) +
                                                   "/pads_layout_top_and_bottom_at_x12_5.asc"));
    struct Case {
        std::vector<std::string> extra;
        const char* bottomX;
    };
    const Case cases[] = {
        {{"--mirror-bottom", "yes"}, "Change Report!J3 \"-12.5\"\n"},
        {{"--mirror-bottom", "no"}, "Change Report!J3 \"12.500\"\n"},
        {{}, "Change Report!J3 \"12.500\"\n"},
    };
    for (const auto& c : cases) {
        const std::string view = runBoardBom(dir, board, {"yes", "yes"}, c.extra);
        EXPECT_TRUE(contains(view, c.bottomX)) << view;
        EXPECT_TRUE(contains(view, "Change Report!J2 \"12.500\"\n")) << view;
    }
}

// Every decal cell of the List Report, the Change Report and the BOM Report is text.
void expectDecalsText(const std::string& view) {
    for (const char* sheet : {"List Report!C", "Change Report!C", "BOM Report!C"})
        for (const auto& line : linesOf(view, sheet)) {
            const auto space = line.find(' ', line.find('!'));
            EXPECT_EQ(line.substr(space + 1, 1), "\"") << line;
        }
}

TW_SAMPLE_TEST(CliFormatBom, BoardBomOnEverySampleBoard) {
    TW_REQUIRE_PYTHON();
    const char* const boards[] = {"kicad_issue23241_partsandattr_real.asc",
                                  "kicad_issue23540_test_import_real.asc", "kicad_issue23297_real.asc",
                                  "kicad_issue23391_synthetic.asc"};
    for (const char* name : boards) {
        const auto path = test::padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        test::ScratchDir dir;
        const auto board = dir.write("board.asc", test::readFileBytes(path));
        for (const LayoutCase c : {LayoutCase{"yes", "yes"}, LayoutCase{"no", "no"}}) {
            SCOPED_TRACE(std::string(name) + " " + c.split + c.keep);
            const std::string view = runBoardBom(dir, board, c);
            EXPECT_TRUE(contains(view, "sheets: BOM Report, List Report, Change Report\n")) << view;
            EXPECT_TRUE(contains(view, "BOM Report filter: A1:E1\n")) << view;
            EXPECT_TRUE(contains(view, " \"Total:\" bold fill=E082EC\n")) << view;
            expectDecalsText(view);
        }
    }
    const auto withZero = test::padsSample("kicad_issue23241_partsandattr_real.asc");
    if (std::filesystem::exists(withZero)) {
        test::ScratchDir dir;
        const auto board = dir.write("board.asc", test::readFileBytes(withZero));
        const std::string view = runBoardBom(dir, board, {"yes", "yes"});
        EXPECT_FALSE(linesOf(view, "List Report!C").empty());
        EXPECT_TRUE(contains(view, " \"0805\"\n")) << "a decal with its leading zero\n" << view;
    }
}

} // namespace
} // namespace tw
