// The diff's sheets in the engine: Compare's own colours, and a designator list longer than a cell
// going on in the rows below rather than cut.

#include "common/a1.h"
#include "compare/compare_sheet.h"
#include "hosts/sheet/sheet_app.h"
#include "revisions/diff_sheets.h"
#include "revisions/revisions.h"

#include <gtest/gtest.h>

namespace tw::revisions {
namespace {

TEST(DiffSheets, RedAndTheTitlesGreyAsCompareHasThem) {
    EXPECT_EQ(kRemovedFill, compare::kMismatch);
    EXPECT_EQ(kTitleFill, compare::kHeaderFill);
}

TEST(DiffSheets, ALongDesignatorListGoesOnBelowItsLine) {
    Diff d;
    d.oldFile = "a.net";
    d.newFile = "b.net";
    LineChange l{LineKind::New, "Resister", "10K", "O603", 0, 10000, {}, {}};
    std::string all;
    for (int i = 1; i <= 10000; ++i) {
        l.designatorsIn.push_back("R" + std::to_string(i));
        all += (i > 1 ? "," : "") + l.designatorsIn.back();
    }
    ASSERT_GT(all.size(), kMaxCellText);
    d.lines.lines = {l};
    d.lines.added = 1;
    sheet::SheetApp app;
    sheet::Worksheet& ws = writeDiffWorkbook(app, d).sheet(kLinesSheet);
    const std::size_t last = ws.lastFilledRow(1);
    ASSERT_EQ(last, 3u); // the titles and the line on two rows
    std::string listed;
    for (std::size_t r = 2; r <= last; ++r) {
        listed += (r > 2 ? "," : "") + ws.value(r, 8).text();
        EXPECT_EQ(ws.value(r, 1), Value(1)) << r;
        EXPECT_EQ(ws.value(r, 3), Value("10K")) << r;
        EXPECT_EQ(ws.format(r, 8).fill, kAddedFill) << r;
    }
    EXPECT_EQ(listed, all);
    EXPECT_EQ(ws.value(2, 6), Value(10000));
    EXPECT_TRUE(ws.value(3, 6).isEmpty());
}

} // namespace
} // namespace tw::revisions
