// Hostile workbooks within the reader's size bounds.
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::sheet {
namespace {

// Two entries of one name make the part the reader takes and the one spreadsheets show two
// different sheets: the file is refused, naming the part.
TEST(XlsxHostile, APartTwiceInTheArchiveIsRefused) {
    struct Case {
        const char* fixture;
        std::string phrase;
    };
    const std::vector<Case> cases{
        {"xlsx_sheet_part_twice.xlsx", ": xl/worksheets/sheet1.xml: is in the archive twice"},
        {"xlsx_sheet_part_in_other_case_first.xlsx",
         ": xl/worksheets/sheet1.xml: is in the archive twice, also as \"XL/Worksheets/Sheet1.xml\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto file = std::filesystem::path(TALLOWIN_TEST_DATA) / c.fixture;
        const std::string msg = test::errorOf([&] { openXlsx(file); });
        EXPECT_EQ(msg.rfind(file.string() + c.phrase, 0), 0u) << msg;
    }
}

} // namespace
} // namespace tw::sheet
