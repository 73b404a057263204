#include "common/a1.h"
#include "common/errors.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace tw::sheet {
namespace {

const std::string kPython = "/usr/bin/python3";
// Beside this file; CMake compiles sources by their absolute paths.
const std::string kScript = (std::filesystem::path(__FILE__).parent_path() / "xlsx_openpyxl.py").string();
constexpr int kNoOpenpyxl = 3;

constexpr std::uint32_t kTitleFill = rgb(255, 100, 100);
constexpr std::uint32_t kRed = rgb(255, 0, 0);
constexpr std::uint32_t kBlue = rgb(0, 0, 255);

// A workbook that uses every feature the files keep.
std::unique_ptr<Workbook> sampleBook() {
    auto book = std::make_unique<Workbook>("sample.xlsx");
    book->renameSheet(1, "BOM Report");
    book->renameSheet(2, "List Report");
    book->renameSheet(3, "电阻表");
    book->activate(2);
    Worksheet& ws = book->sheet(2);
    ws.range("A1:E1").setList({"No.", "Comment", "Footprint", "Qty", "Designator"});
    ws.range("A1:E1").setBold(true);
    ws.range("A1:E1").setFill(kTitleFill);
    ws.range("A1:E1").setFontSize(12);
    ws.range("A1:E3").setBorders();
    ws.range("A2:A3").setNumberFormat("@");
    ws.range("B2:B3").setNumberFormat("0.00");
    ws.range("A2:E2").setList({"0603", 12.5, true, Value(), "电阻 R1, R2"});
    ws.range("A3:E3").setList({1, -0.5, false, 123456789012345.0, " spaced "});
    ws.storeValue(2, 4, Value("1E3")); // a text that reads as a number stays a text
    ws.range("E2").setWrap(true);
    ws.range("F5").setFill(kBlue);
    ws.range("A8:C8").merge();
    ws.range("A8").setValue("merged heading");
    ws.range("A8").setFontColor(kRed);
    ws.setColumnWidth(2, 20);
    ws.setColumnWidth(5, 30.57);
    ws.range("A1:E3").autoFilter();
    ws.range("G1").entireColumn().setFontSize(9);
    ws.range("A12").entireRow().setBold(true);
    ws.range("B10:D10").borderAround();
    ws.storeValue(2, 8, Value("_x0041_"));
    Worksheet& cjk = book->sheet(3);
    cjk.all().setFontSize(9);
    cjk.range("A1").setValue("value");
    return book;
}

std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.insert(l);
    return out;
}

bool havePython() { return std::filesystem::exists(kPython) && std::filesystem::exists(kScript); }

TEST(XlsxConformance, OpenpyxlSeesWhatWasSaved) {
    if (!havePython())
        GTEST_SKIP() << "no " << kPython << ": the openpyxl check needs Debian's python3-openpyxl";
    test::ScratchDir dir;
    const auto file = dir.file("sample.xlsx");
    saveXlsx(*sampleBook(), file);
    const auto r = test::runProcess(kPython, {kScript, "dump", file.string()});
    if (r.exitCode == kNoOpenpyxl)
        GTEST_SKIP() << "openpyxl is missing: apt-get install python3-openpyxl";
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string borders = "left=thin right=thin top=thin bottom=thin";
    const std::set<std::string> expected{
        "sheets BOM Report|List Report|电阻表",
        "active List Report",
        "sheet List Report",
        "merge A8:C8",
        "filter A1:E3",
        "width B:B 20",
        "width E:E 30.57",
        "colstyle G:G size=9",
        "rowstyle 12 bold",
        "cell A1 str 'No.' bold size=12 fill=FF6464 " + borders,
        "cell E1 str 'Designator' bold size=12 fill=FF6464 " + borders,
        "cell A2 str '0603' fmt=@ " + borders,
        "cell A3 str '1' fmt=@ " + borders,
        "cell B2 float 12.5 fmt=0.00 " + borders,
        "cell B3 float -0.5 fmt=0.00 " + borders,
        "cell C2 bool True " + borders,
        "cell C3 bool False " + borders,
        "cell D2 str '1E3' " + borders,
        "cell D3 int 123456789012345 " + borders,
        "cell E2 str '电阻 R1, R2' wrap " + borders,
        "cell E3 str ' spaced ' " + borders,
        "cell F5 NoneType fill=0000FF",
        "cell A8 str 'merged heading' font=FF0000",
        "cell B10 NoneType left=medium top=medium bottom=medium",
        "cell C10 NoneType top=medium bottom=medium",
        "cell D10 NoneType right=medium top=medium bottom=medium",
        "sheet 电阻表",
        "colstyle A:XFD size=9",
        "cell A1 str 'value' size=9",
    };
    const auto seen = lines(r.out);
    for (const auto& e : expected)
        EXPECT_TRUE(seen.count(e)) << "openpyxl does not see: " << e << "\n--- it sees:\n" << r.out;
    // No stray cells: every stored cell is one the workbook has.
    for (const auto& l : seen) {
        if (l.rfind("cell ", 0) != 0)
            continue;
        const std::string where = l.substr(0, l.find(' ', 5));
        const bool known = std::any_of(expected.begin(), expected.end(),
                                       [&](const std::string& e) { return e.rfind(where + " ", 0) == 0; });
        EXPECT_TRUE(known || where == "cell H2" || where == "cell B1" || where == "cell C1" || where == "cell D1")
            << "unexpected: " << l;
    }
}

// Every cell, merge, width and filter of a against b, and the formats of a few cells that hold
// nothing but take their row's, column's or sheet's format.
void expectSameBook(const Workbook& a, const Workbook& b) {
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    EXPECT_EQ(a.activeIndex(), b.activeIndex());
    for (std::size_t i = 1; i <= a.sheetCount(); ++i) {
        const Worksheet& x = a.sheet(i);
        const Worksheet& y = b.sheet(i);
        SCOPED_TRACE(x.name());
        EXPECT_EQ(x.name(), y.name());
        const std::size_t rows = std::max(x.storedRows(), y.storedRows()) + 2;
        for (std::size_t r = 1; r <= rows; ++r) {
            const std::size_t cols = std::max(x.storedCols(r), y.storedCols(r)) + 2;
            for (std::size_t c = 1; c <= cols; ++c) {
                EXPECT_EQ(x.value(r, c), y.value(r, c)) << cellAddress({r, c}) << " " << x.displayText(r, c);
                EXPECT_TRUE(x.format(r, c) == y.format(r, c)) << cellAddress({r, c});
            }
        }
        for (const CellRef probe : {CellRef{500, 7}, CellRef{12, 300}, CellRef{999, 99}, CellRef{kMaxRows, kMaxCols}})
            EXPECT_TRUE(x.format(probe.row, probe.col) == y.format(probe.row, probe.col)) << cellAddress(probe);
        EXPECT_EQ(x.merges(), y.merges());
        EXPECT_EQ(x.autoFilter(), y.autoFilter());
        ASSERT_EQ(x.columnWidths().size(), y.columnWidths().size());
        for (const auto& [col, w] : x.columnWidths())
            EXPECT_NEAR(y.columnWidth(col), w, 0.005) << columnLetters(col);
    }
}

TEST(XlsxRoundTrip, OpenKeepsWhatSaveWrote) {
    test::ScratchDir dir;
    const auto file = dir.file("sample.xlsx");
    const auto saved = sampleBook();
    saveXlsx(*saved, file);
    const auto opened = openXlsx(file);
    expectSameBook(*saved, *opened);
    EXPECT_EQ(opened->path(), file);
    EXPECT_EQ(opened->name(), "sample.xlsx");
    EXPECT_FALSE(opened->unsaved());
    // The facts the commands rely on, spelled out.
    const Worksheet& ws = opened->sheet("List Report");
    EXPECT_EQ(ws.value(2, 1), Value("0603"));
    EXPECT_EQ(ws.value(2, 4), Value("1E3"));
    EXPECT_EQ(ws.value(3, 4), Value(123456789012345.0));
    EXPECT_EQ(ws.value(2, 8), Value("_x0041_"));
    EXPECT_EQ(ws.format(1, 1).fill, kTitleFill);
    EXPECT_EQ(opened->sheet(3).format(70000, 300).fontSize, 9);

    // Saved again, the file reads the same: nothing drifts from one save to the next.
    const auto again = dir.file("again.xlsx");
    saveXlsx(*opened, again);
    expectSameBook(*saved, *openXlsx(again));
}

// The message of the Error that f throws; fails the test when it throws none.
template <class F> std::string errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no Error";
    return {};
}

TEST(XlsxSave, FailedSaveKeepsTheEarlierFileAndSaysWhy) {
    test::ScratchDir dir;
    const auto file = dir.file("bom.xlsx");
    saveXlsx(*sampleBook(), file);
    const std::string before = test::readFileBytes(file);

    struct Case {
        const char* what;
        std::function<void(Workbook&)> damage;
        std::string phrase;
    };
    const std::vector<Case> cases{
        {"a number Excel cannot hold", [](Workbook& b) { b.sheet(1).storeValue(4, 2, Value(std::nan(""))); },
         "cell B4"},
        {"a sheet name Excel refuses", [](Workbook& b) { b.sheet(1).setNameUnchecked("a/b"); }, "sheet \"a/b\""},
        {"a text over Excel's cell limit",
         [](Workbook& b) { b.sheet(1).storeValue(1, 1, Value(std::string(40000, 'x'))); }, "cell A1"},
        {"bytes that are not UTF-8", [](Workbook& b) { b.sheet(1).storeValue(2, 3, Value("\xff\xfe")); },
         "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto book = sampleBook();
        c.damage(*book);
        const std::string msg = errorOf([&] { saveXlsx(*book, file); });
        EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
        EXPECT_EQ(test::readFileBytes(file), before);
    }
    const std::string missing = errorOf([&] { saveXlsx(*sampleBook(), dir.file("no/such/bom.xlsx")); });
    EXPECT_NE(missing.find("does not exist"), std::string::npos) << missing;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file was left";
}

} // namespace
} // namespace tw::sheet
