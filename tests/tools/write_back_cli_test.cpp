// Modify, PADS-Protel and Add Value through the real tallowin-cli: the design saved in place or
// to --design-out, the netlist rewritten in place, the closing message printed.

#include "cli/exit_codes.h"
#include "hosts/pads/document.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::readFileBytes;
using test::runProcess;

const std::filesystem::path kData = TALLOWIN_TEST_DATA;
// R1 Value 1K, Comment 4.7K; R2 Comment 10K from its part type; C1 Value 100nF.
const std::string kBoard = "pads_layout_comment_own_and_from_part_type.asc";

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// A workbook written by openpyxl whose active sheet is name, the second one or with "first" the
// first; false when openpyxl is absent.
bool makeBook(const std::filesystem::path& book, const std::string& name, const std::string& rowsJson,
              const std::string& place = "second") {
    const auto r =
        runProcess("/usr/bin/python3", {std::string(TALLOWIN_TESTS_DIR) + "/tools/make_bom_book.py",
                                        book.string(), name, rowsJson, place});
    return r.exitCode == 0;
}

#define TW_MAKE_BOOK(book, name, ...)                                                                        \
    do {                                                                                                     \
        if (!makeBook(book, name, __VA_ARGS__))                                                              \
            GTEST_SKIP() << "no /usr/bin/python3 with openpyxl to write the workbook";                       \
    } while (0)

const char* const kBomRows = R"([["No.", "Value", "Decal", "Qty", "Designator"],
                                 ["1", "22K", "0603", "2", "R1,R2"],
                                 ["2", "100nF", "0603", "1", "C1"]])";

TEST(WriteBackCli, ModifySavesTheBoardInPlaceOrToDesignOut) {
    test::ScratchDir dir;
    const auto book = dir.file("bom.xlsx");
    TW_MAKE_BOOK(book, "BOM Report", kBomRows);
    const std::string original = readFileBytes(kData / kBoard);
    for (const bool designOut : {false, true}) {
        SCOPED_TRACE(designOut ? "--design-out" : "in place");
        const auto board = dir.write("board.asc", original);
        const auto out = dir.file("new.asc");
        std::vector<std::string> args = {"modify",  "--software", "Layout",   "--workbook",  book.string(),
                                         "--sheet", "BOM Report", "--layout", board.string()};
        if (designOut)
            args.insert(args.end(), {"--design-out", out.string()});
        const auto r = runProcess(TALLOWIN_CLI, args);
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
        EXPECT_TRUE(contains(r.out, "PCB文档修改了2个元件属性")) << r.out;
        const auto saved = designOut ? out : board;
        EXPECT_TRUE(contains(r.out, "saved " + saved.string())) << r.out;
        EXPECT_EQ(readFileBytes(board) == original, designOut) << "the original stays with --design-out";
        const auto doc = pads::Document::open(saved);
        EXPECT_EQ(doc->component("R1").attribute("Value"), "22K");
        EXPECT_EQ(doc->component("R2").attribute("Value"), "22K");
        EXPECT_EQ(doc->component("C1").attribute("Value"), "100nF");
        const auto changes = test::lineChanges(original, readFileBytes(saved));
        EXPECT_EQ(changes.removed, (std::multiset<std::string>{"Value 1K"}));
        EXPECT_EQ(changes.added, (std::multiset<std::string>{"Value 22K", "Value 22K", "PART R2", "{", "}"}));
    }
}

TEST(WriteBackCli, ADesignThatCannotBeSavedKeepsTheOriginal) {
    test::ScratchDir dir;
    const auto book = dir.file("bom.xlsx");
    TW_MAKE_BOOK(book, "BOM Report", kBomRows);
    const auto board = dir.write("board.asc", readFileBytes(kData / kBoard));
    const auto out = dir.path() / "no such folder" / "new.asc";
    const auto r =
        runProcess(TALLOWIN_CLI, {"modify", "--software", "Layout", "--workbook", book.string(), "--sheet",
                                  "BOM Report", "--layout", board.string(), "--design-out", out.string()});
    EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
    EXPECT_TRUE(contains(r.out, "new.asc")) << r.out;
    EXPECT_EQ(readFileBytes(board), readFileBytes(kData / kBoard));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(WriteBackCli, ASheetTheWorkbookLacksIsAWrongCall) {
    test::ScratchDir dir;
    const auto book = dir.file("bom.xlsx");
    TW_MAKE_BOOK(book, "BOM Report", kBomRows);
    const auto board = dir.write("board.asc", readFileBytes(kData / kBoard));
    const auto r = runProcess(TALLOWIN_CLI, {"modify", "--software", "Layout", "--workbook", book.string(),
                                             "--sheet", "BOM", "--layout", board.string()});
    EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
    EXPECT_TRUE(contains(r.stdErr, "--sheet \"BOM\": " + book.string() +
                                       " has no such sheet; its sheets: \"Other\", \"BOM Report\""))
        << r.out;
    EXPECT_EQ(readFileBytes(board), readFileBytes(kData / kBoard));
}

TEST(WriteBackCli, ModifyRewritesTheNetlistInPlace) {
    test::ScratchDir dir;
    const auto book = dir.file("bom.xlsx");
    TW_MAKE_BOOK(book, "Compare",
                 R"([["No.", "xls序号", "xls封装", "xls参数", "", "PCB序号", "PCB封装", "PCB参数"],
                                      [1, "R1", "0603", "22K", null, "R1", "0603", "1K"],
                                      [2, null, null, null, null, "C1", "0603", "100nF"]])");
    const std::string before = test::netlistOf({{"R1", "0603", "1K"}, {"C1", "0603", "100nF"}});
    const auto net = dir.write("design.net", before);
    const auto r = runProcess(TALLOWIN_CLI, {"modify", "--software", "Protel99se", "--workbook",
                                             book.string(), "--sheet", "Compare", "--netlist", net.string()});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(contains(r.out, "修改了1个元件属性")) << r.out;
    EXPECT_EQ(test::differingLines(before, readFileBytes(net)), std::vector<std::size_t>{3});
    EXPECT_EQ(test::splitLines(readFileBytes(net))[3], "22K");
}

// The Compare sheet as the compare command leaves it: C1, which the BOM lacks, is appended as a
// design-only row with empty BOM cells and keeps its value.
TEST(WriteBackCli, ModifyFromTheSheetCompareWrote) {
    test::ScratchDir dir;
    const auto book = dir.file("bom.xlsx");
    TW_MAKE_BOOK(book, "BOM Report", R"([["No.", "Value", "Decal", "Qty", "Designator"],
                                         ["1", "22K", "R0603", "2", "R1,R2"]])",
                 "first");
    const auto board = dir.write("board.asc", readFileBytes(kData / kBoard));
    const auto compared = dir.file("compared.xlsx");
    const auto c = runProcess(TALLOWIN_CLI, {"compare", "--software", "Layout", "--workbook", book.string(),
                                             "--layout", board.string(), "-o", compared.string()});
    ASSERT_EQ(c.exitCode, cli::kExitDone) << c.out;
    const auto r =
        runProcess(TALLOWIN_CLI, {"modify", "--software", "Layout", "--workbook", compared.string(),
                                  "--sheet", "Compare", "--layout", board.string()});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(contains(r.out, "PCB文档修改了2个元件属性")) << r.out;
    const auto doc = pads::Document::open(board);
    EXPECT_EQ(doc->component("R1").attribute("Value"), "22K");
    EXPECT_EQ(doc->component("R2").attribute("Value"), "22K");
    EXPECT_EQ(doc->component("C1").attribute("Value"), "100nF");
}

TEST(WriteBackCli, PadsProtelAsksForTheBoardOrConfirmsTheOpenOne) {
    const std::string before =
        test::netlistOf({{"R1", "0603", "X"}, {"R2", "0603", "Y"}, {"C1", "0603", "Z"}});
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"the open board confirmed", {"--layout", "BOARD", "--confirm-board", "yes"}, cli::kExitDone, true},
        {"the open board not confirmed",
         {"--layout", "BOARD", "--confirm-board", "no"},
         cli::kExitStopped,
         false},
        {"the question unanswered takes No", {"--layout", "BOARD"}, cli::kExitStopped, false},
        {"no board open: the board dialogue", {"--design", "BOARD"}, cli::kExitDone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const auto net = dir.write("converted.net", before);
        const std::string boardBytes = readFileBytes(kData / kBoard);
        const auto board = dir.write("board.asc", boardBytes);
        std::vector<std::string> args = {"pads-protel", "--netlist", net.string()};
        for (const auto& a : c.args)
            args.push_back(a == "BOARD" ? board.string() : a);
        const auto r = runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, c.exit) << r.out;
        EXPECT_EQ(contains(r.out, "Finish Netlist Check "), c.changed) << r.out;
        EXPECT_FALSE(contains(r.out, "saved " + board.string())) << "the board is not changed: " << r.out;
        EXPECT_EQ(readFileBytes(board), boardBytes);
        const auto lines = test::splitLines(readFileBytes(net));
        EXPECT_EQ(lines[3], c.changed ? "1K" : "X");
        EXPECT_EQ(lines[11], c.changed ? "" : "Y");
        EXPECT_EQ(lines[19], c.changed ? "100nF" : "Z");
    }
    const auto r = runProcess(TALLOWIN_CLI, {"pads-protel", "--confirm-board", "maybe"});
    EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
}

// A file that is no Protel 99se netlist has no comment lines to compare or rewrite: the three
// commands that read one stop, naming it, and write nothing.
TEST(WriteBackCli, AFileThatIsNoProtelNetlistStopsEachNetlistCommand) {
    test::ScratchDir dir;
    const auto book = dir.file("bom.xlsx");
    TW_MAKE_BOOK(book, "BOM Report", kBomRows, "first");
    const std::string netlist = test::netlistOf({{"R1", "0603", "1K"}});
    std::string utf16 = "\xFF\xFE";
    for (char ch : netlist)
        utf16 += std::string{ch, '\0'};
    const std::pair<const char*, std::string> files[] = {
        {"one line", "x"},
        {"empty", ""},
        {"UTF-16", utf16},
        {"a PADS board", readFileBytes(kData / kBoard)},
        {"a workbook", readFileBytes(book)},
    };
    for (const auto& [what, bytes] : files) {
        const auto net = dir.write("design.net", bytes);
        const auto board = dir.write("board.asc", readFileBytes(kData / kBoard));
        const auto out = dir.file("compared.xlsx");
        const std::vector<std::string> calls[] = {
            {"compare", "--software", "Protel99se", "--workbook", book.string(), "-o", out.string()},
            {"modify", "--software", "Protel99se", "--workbook", book.string(), "--sheet", "BOM Report"},
            {"pads-protel", "--layout", board.string(), "--confirm-board", "yes"},
        };
        for (std::vector<std::string> args : calls) {
            SCOPED_TRACE(std::string(what) + ", " + args[0]);
            args.insert(args.end(), {"--netlist", net.string()});
            const auto r = runProcess(TALLOWIN_CLI, args);
            EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
            EXPECT_TRUE(
                contains(r.stdErr, "no components found in " + net.string() + " as a Protel 99se netlist"))
                << r.out;
            EXPECT_EQ(readFileBytes(net), bytes);
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

TEST(WriteBackCli, AddValueSavesTheDesign) {
    test::ScratchDir dir;
    const auto board = dir.write("board.asc", readFileBytes(kData / kBoard));
    const auto r =
        runProcess(TALLOWIN_CLI, {"add-value", "--software", "Layout", "--layout", board.string()});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_TRUE(contains(r.out, "PCB文档元件属性修改完毕")) << r.out;
    const auto doc = pads::Document::open(board);
    EXPECT_EQ(doc->component("R1").attribute("Value"), "4.7K");
    EXPECT_EQ(doc->component("R2").attribute("Value"), "10K");
    EXPECT_EQ(doc->component("C1").attribute("Value"), "");

    const auto help = runProcess(TALLOWIN_CLI, {"--help"});
    for (const char* word : {"--confirm-board", "modify", "pads-protel", "add-value"})
        EXPECT_TRUE(contains(help.out, word)) << word;
}

} // namespace
} // namespace tw
