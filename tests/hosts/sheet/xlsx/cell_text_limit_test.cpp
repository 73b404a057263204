// The longest text a cell takes, counted as Excel counts it: UTF-16 units of the text itself,
// whatever escapes the file stores it with.

#include "common/a1.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tw::sheet {
namespace {

std::string repeated(std::string_view piece, std::size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

std::string controlCharacters(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += static_cast<char>(1 + i % 31); // U+0001 to U+001F, CR among them
    return out;
}

struct Case {
    const char* what;
    std::string text;
    std::size_t units; // its length in UTF-16
    bool plain;        // stored without escapes, so openpyxl sees the text itself
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"32,767 letters", std::string(32767, 'x'), 32767, true},
        {"32,768 letters", std::string(32768, 'x'), 32768, true},
        {"4,000 literal \"_x0041_\", stored as 52,000 characters", repeated("_x0041_", 4000), 28000, true},
        {"5,000 control characters, stored as 35,000", controlCharacters(5000), 5000, false},
        {"16,383 emoji and a letter", repeated("😀", 16383) + "x", 32767, true},
        {"16,384 emoji", repeated("😀", 16384), 32768, true},
        {"17,000 emoji, 17,000 code points", repeated("😀", 17000), 34000, true},
        {"32,767 omegas in 65,534 bytes", repeated("Ω", 32767), 32767, true},
        {"32,767 Chinese characters in 98,301 bytes", repeated("电", 32767), 32767, true},
        {"32,768 Chinese characters", repeated("电", 32768), 32768, true},
    };
    return all;
}

TEST(CellTextLimit, CountsUtf16UnitsOfTheTextBeforeEscaping) {
    test::ScratchDir dir;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cellTextLength(c.text), c.units);
        const auto file = dir.file("cell.xlsx");
        Workbook book("cell.xlsx", 1);
        book.sheet(1).storeValue(2, 2, Value(c.text));
        if (c.units <= kMaxCellText) {
            saveXlsx(book, file);
            EXPECT_TRUE(openXlsx(file)->sheet(1).value(2, 2).text() == c.text);
        } else {
            EXPECT_EQ(test::errorOf([&] { saveXlsx(book, file); }),
                      file.string() +
                          ": cannot save: sheet \"Sheet1\", cell B2: String exceeds Excel's limit of 32,767 "
                          "characters.");
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        std::filesystem::remove(file);
    }
}

// The texts that fit, as openpyxl reads them back: their whole length, in UTF-16 as Excel
// would count it.
TEST(CellTextLimit, TextsAtTheLimitReadBackWholeInOpenpyxl) {
    const std::string python = "/usr/bin/python3";
    if (!std::filesystem::exists(python))
        GTEST_SKIP() << "no /usr/bin/python3 to read the workbook with openpyxl";
    test::ScratchDir dir;
    const auto file = dir.file("limits.xlsx");
    Workbook book("limits.xlsx", 1);
    std::ostringstream want;
    std::size_t row = 0;
    for (const Case& c : cases())
        if (c.plain && c.units <= kMaxCellText) {
            book.sheet(1).storeValue(++row, 1, Value(c.text));
            want << row << " " << c.units << "\n";
        }
    saveXlsx(book, file);
    const auto r = test::runProcess(
        python, {"-c",
                 "import sys\n"
                 "try:\n"
                 "    import openpyxl\n"
                 "except ImportError:\n"
                 "    sys.exit(3)\n"
                 "for (c,) in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(max_col=1):\n"
                 "    print(c.row, len(c.value.encode('utf-16-le')) // 2)\n",
                 file.string()});
    if (r.exitCode == 3)
        GTEST_SKIP() << "openpyxl is missing";
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.stdOut, want.str());
}

} // namespace
} // namespace tw::sheet
