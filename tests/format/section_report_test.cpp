// The report builder the board BOM's splits share: by layer and by mount type, groups longer than
// a cell, large blocks, and the removal of the class heading rows; on tables built for a case.

#include "format/format_bom.h"
#include "format/report_rows.h"
#include "format/section_report.h"
#include "hosts/sheet/sheet_app.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::reportRows;

// A Change Report's data rows: designator, class, layer, SMD flag; value "10K", decal "O603".
Table changeRows(const std::vector<std::array<const char*, 4>>& parts) {
    // Table cells count from 1. Columns 1 to 6, 8 and 12 are filled and the other seven stay
    // empty; the builder finds the layer in 8 and the SMD flag in 12, so these positions must not
    // shift.
    Table t(parts.size(), 15);
    for (std::size_t r = 1; r <= parts.size(); ++r) {
        // Part r - 1 of the vector fills row r, since the vector counts from 0 and the table from
        // 1.
        const auto& p = parts[r - 1];
        t(r, 1) = Value(std::to_string(r));
        t(r, 2) = Value("10K");
        t(r, 3) = Value("O603");
        t(r, 4) = Value("1");
        t(r, 5) = Value(p[0]);
        t(r, 6) = Value(p[1]);
        t(r, 8) = Value(p[2]);
        t(r, 12) = Value(p[3]);
    }
    return t;
}

// Builds the report in memory and joins the five cells of each row the way reportRows does for a
// sheet, so a case can state its rows as text without a worksheet. An empty cell leaves nothing
// between its bars: a section row for two parts reads "Top layer:|||2|".
std::vector<std::string> builtRows(const Table& source, const format::SplitParams& split) {
    std::vector<std::string> out;
    for (const auto& row : format::buildSectionReport(source, split)) {
        std::string line;
        for (std::size_t c = 0; c < 5; ++c)
            line += (c > 0 ? "|" : "") + row.cells[c].toText();
        out.push_back(line);
    }
    return out;
}

// Compares the whole report of each case in order, so titles, class rows, serials, quantities and
// the total are checked together. The mount type titles depend on the mix: a single type reads
// "SMD  Part:" or "DIP  Part:" with two blanks, a mixed table "SMT Part:" and "DIP Part:" with
// one.
TEST(SectionReport, SplitsByLayerAndByMountType) {
    struct Case {
        const format::SplitParams* split;
        const char* name;
        std::vector<std::array<const char*, 4>> parts;
        std::vector<std::string> rows; // after the header
    };
    // The layer split treats an inner-layer part by what else the table holds. With R1 and R3 on
    // top and R2 on Inner 3 there is one section: the class row says 3 and R2 gets a row, but
    // section and total say 2. Once a bottom part exists, R2 is dropped altogether. The mount type
    // split counts such parts in full.
    const Case cases[] = {
        {&format::kByLayer,
         "top only",
         {{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Top", "Yes"}},
         {"Top layer:|||2|", "Resister|||2|", "1|10K|O603|2|R1,R2", "Total:|||2|"}},
        {&format::kByLayer,
         "bottom only",
         {{"R1", "Resister", "Bottom", "Yes"}},
         {"Bottom layer:|||1|", "Resister|||1|", "1|10K|O603|1|R1", "Total:|||1|"}},
        {&format::kByLayer,
         "inner layer in the single section: listed, not counted",
         {{"R1", "Resister", "Top", "Yes"},
          {"R2", "Resister", "Inner 3", "Yes"},
          {"R3", "Resister", "Top", "Yes"}},
         {"Top layer:|||2|", "Resister|||3|", "1|10K|O603|2|R1,R3", "2|10K|O603|1|R2", "Total:|||2|"}},
        {&format::kByLayer,
         "inner layer with both sides: left out",
         {{"R1", "Resister", "Top", "Yes"},
          {"R2", "Resister", "Inner 3", "Yes"},
          {"R3", "Resister", "Bottom", "Yes"}},
         {"Top layer:|||1|", "Resister|||1|", "1|10K|O603|1|R1", "Bottom layer:|||1|", "Resister|||1|",
          "2|10K|O603|1|R3", "Total:|||2|"}},
        {&format::kByLayer,
         "empty class under Unknow, serials run on across sections",
         {{"X1", "", "Top", "Yes"}, {"U1", "Chip", "Top", "No"}, {"X2", "", "Bottom", "Yes"}},
         {"Top layer:|||2|", "Chip|||1|", "1|10K|O603|1|U1", "Unknow|||1|", "2|10K|O603|1|X1",
          "Bottom layer:|||1|", "Unknow|||1|", "3|10K|O603|1|X2", "Total:|||3|"}},
        {&format::kByMountType,
         "SMD only",
         {{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Bottom", "Yes"}},
         {"SMD  Part:|||2|", "Resister|||2|", "1|10K|O603|2|R1,R2", "Total:|||2|"}},
        {&format::kByMountType,
         "DIP only",
         {{"J1", "Connector", "Top", "No"}},
         {"DIP  Part:|||1|", "Connector|||1|", "1|10K|O603|1|J1", "Total:|||1|"}},
        {&format::kByMountType,
         "mixed, equal value and decal in two sections",
         {{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Top", "No"}},
         {"SMT Part:|||1|", "Resister|||1|", "1|10K|O603|1|R1", "DIP Part:|||1|", "Resister|||1|",
          "2|10K|O603|1|R2", "Total:|||2|"}},
        {&format::kByMountType,
         "inner-layer parts count in their section",
         {{"R1", "Resister", "Inner 3", "Yes"},
          {"R2", "Resister", "Top", "No"},
          {"R3", "Resister", "Inner 4", "Yes"}},
         {"SMT Part:|||2|", "Resister|||2|", "1|10K|O603|2|R1,R3", "DIP Part:|||1|", "Resister|||1|",
          "2|10K|O603|1|R2", "Total:|||3|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = builtRows(changeRows(c.parts), *c.split);
        // front() and erase() need a first row, so an empty report must end the test here. The
        // header is checked and then removed, which leaves just the rows a case lists.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), "No.|Value|Decal|Qty|Name");
        rows.erase(rows.begin());
        EXPECT_EQ(rows, c.rows);
    }
}

// Joined with "-", both parts would give the key "10K-1%-O603" and merge into one group of
// quantity 2. Compared field by field, value and decal differ, so two groups of one part must come
// out.
TEST(SectionReport, GroupKeysCompareTheirFieldsNotAJoinedText) {
    Table t = changeRows({{"R1", "Resister", "Top", "Yes"}, {"R2", "Resister", "Top", "Yes"}});
    t(1, 2) = Value("10K-1%");
    t(1, 3) = Value("O603");
    t(2, 2) = Value("10K");
    t(2, 3) = Value("1%-O603");
    // Rows 0 to 2 are the header, the section and the class, so the groups start at index 3.
    const auto rows = builtRows(t, format::kByLayer);
    EXPECT_EQ(rows[3], "1|10K-1%|O603|1|R1");
    EXPECT_EQ(rows[4], "2|10K|1%-O603|1|R2");
}

// An LED matrix: one group whose list is longer than a cell holds goes on in the rows below.
TEST(SectionReport, AGroupLongerThanACellContinuesBelowIt) {
    // The names LED1 to LED6000 take 40,893 characters and their commas 5,999 more. At 46,892 the
    // list passes the 32,767 a cell holds, so it needs at least two rows.
    constexpr std::size_t n = 6'000;
    std::vector<std::array<const char*, 4>> parts(n, {"", "Diode", "Top", "Yes"});
    Table t = changeRows(parts);
    std::string all;
    for (std::size_t r = 1; r <= n; ++r) {
        t(r, 5) = Value("LED" + std::to_string(r));
        all += (r > 1 ? "," : "") + t(r, 5).toText();
    }
    const auto report = format::buildSectionReport(t, format::kByLayer);
    // header, section, class, the group's rows, Total
    ASSERT_GT(report.size(), 5u);
    // Starts behind header, section and class and stops before Total, so just the group's rows are
    // joined. Serial, value and decal repeat on each of them, while the quantity stands on the
    // first alone and the others leave it empty.
    std::string joined;
    for (std::size_t i = 3; i + 1 < report.size(); ++i) {
        const auto& row = report[i];
        EXPECT_EQ(row.kind, format::ReportRowKind::Group);
        EXPECT_EQ(row.cells[0], Value(std::size_t{1}));
        EXPECT_EQ(row.cells[1], Value("10K"));
        EXPECT_EQ(row.cells[2], Value("O603"));
        EXPECT_EQ(row.cells[3].toText(), i == 3 ? std::to_string(n) : "") << "quantity on the first row only";
        EXPECT_LE(row.cells[4].text().size(), 32'767u);
        // The comma at a row break is put back here. The result equals the full list only if the
        // builder breaks between designators, drops that one comma and neither loses nor repeats a
        // name.
        joined += (i > 3 ? "," : "") + row.cells[4].text();
    }
    EXPECT_EQ(joined, all);
    EXPECT_EQ(report.back().cells[3].toText(), std::to_string(n));
}

TEST(SectionReport, AClassBlockBeyond65536RowsAndARowCursorBeyond32767) {
    // 70,000 lies above both 32,767 and 65,536, so a row number or count held in 16 bits would
    // overflow or wrap.
    constexpr std::size_t n = 70'000;
    Table t(n, 15);
    for (std::size_t r = 1; r <= n; ++r) {
        // A different value in each row makes each part a group of its own, so the class block is
        // 70,000 rows long and the last serial is 70000.
        t(r, 2) = Value(std::to_string(r) + "R");
        t(r, 3) = Value("0603");
        t(r, 4) = Value("1");
        t(r, 5) = Value("R" + std::to_string(r));
        t(r, 6) = Value("Resister");
        t(r, 8) = Value("Top");
    }
    sheet::Worksheet ws("BOM Report");
    format::writeSectionReport(ws, format::buildSectionReport(t, format::kByLayer));
    const std::size_t last = n + 4; // header, section, class, groups, Total
    EXPECT_EQ(ws.lastFilledRow(1), last);
    EXPECT_EQ(ws.value(last, 1), Value("Total:"));
    EXPECT_EQ(ws.value(last, 4), Value(70000));
    EXPECT_EQ(ws.value(last - 1, 1), Value(70000));
    // The decal has to stay the text "0603"; turned into a number it would lose its leading zero.
    EXPECT_EQ(ws.value(last - 1, 3), Value("0603")) << "text down to the last row";
    EXPECT_EQ(ws.value(3, 4), Value(70000));
}

// Writes a layer report to a sheet, runs shuchu and reads the sheet back. The class rows such as
// "Resister|||1|" must be gone, while sections, serials, quantities and the total keep what the
// builder gave them.
TEST(SectionReport, HeadingRemovalOnReportsOfOneAndOfManyClasses) {
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 4>> parts;
        std::vector<std::string> rows; // after the header
    };
    const Case cases[] = {
        {"one component",
         {{"R1", "Resister", "Top", "Yes"}},
         {"Top layer:|||1|", "1|10K|O603|1|R1", "Total:|||1|"}},
        {"two classes on top, one on the bottom",
         {{"R1", "Resister", "Top", "Yes"},
          {"C1", "Capacitor", "Top", "Yes"},
          {"R2", "Resister", "Bottom", "Yes"}},
         {"Top layer:|||2|", "1|10K|O603|1|R1", "2|10K|O603|1|C1", "Bottom layer:|||1|", "3|10K|O603|1|R2",
          "Total:|||3|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // shuchu gets nothing but the context, so the report has to stand in a workbook of the
        // harness's own Excel, started beforehand.
        test::Harness h;
        h.excel.start();
        sheet::Worksheet& ws = h.excel.addWorkbook().sheet(1);
        format::writeSectionReport(ws, format::buildSectionReport(changeRows(c.parts), format::kByLayer));
        shuchu(h.ctx);
        // reportRows reads down to the last filled cell of column A, so a heading that was blanked
        // but not removed would show up as a row of bare bars.
        auto rows = reportRows(ws);
        rows.erase(rows.begin());
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace
} // namespace tw
