// The BOM lines of the netlist pair: quantities, differences, designators in and out, the order
// delta of a build, and a value and decal on two lines of one side counted as one.

#include "revisions/line_changes.h"
#include "revisions_test_support.h"

#include <gtest/gtest.h>

namespace tw::revisions {
namespace {

using test::kRevisionData;

// kind, value, decal, old, new, difference, in, out: a line as the tab-separated output has it.
std::vector<std::string> lineRow(const LineChange& l) {
    auto list = [](const std::vector<std::string>& d) {
        std::string out;
        for (const auto& x : d)
            out += (out.empty() ? "" : ",") + x;
        return out;
    };
    return {std::string(kindText(l.kind)),
            l.value,
            l.decal,
            std::to_string(static_cast<int>(l.oldQuantity)),
            std::to_string(static_cast<int>(l.newQuantity)),
            std::to_string(static_cast<int>(l.difference())),
            list(l.designatorsIn),
            list(l.designatorsOut)};
}

TEST(LineChanges, TheNetlistPairInTheHouseNotation) {
    DiffJob job = test::diffJob(kRevisionData + "/revisions_netlist_rev_a.net",
                                kRevisionData + "/revisions_netlist_rev_b_every_kind_of_change.net");
    job.build = 10;
    const Diff d = test::diffOf(job);
    std::vector<std::vector<std::string>> rows;
    for (const LineChange& l : d.lines.lines)
        rows.push_back(lineRow(l));
    // The new side's lines in its BOM's order, then the lines gone in the old side's.
    const std::vector<std::vector<std::string>> expected = {
        {"", "LM358", "SOIC8", "1", "1", "0", "", ""},
        {"changed", "10K", "O603", "2", "2", "0", "R4", "R2"},
        {"new", "22K", "O805", "0", "1", "1", "R3", ""},
        {"changed", "104", "O603", "2", "1", "-1", "", "C2"},
        {"new", "105", "O603", "0", "1", "1", "C2", ""},
        {"new", "103", "O805", "0", "1", "1", "C3", ""},
        {"changed", "1N4148", "SOD123", "1", "2", "1", "D1", ""},
        {"gone", "4.7K", "O603", "1", "0", "-1", "", "R3"},
        {"gone", "103", "O603", "1", "0", "-1", "", "C3"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(summary(d), "2 added, 1 removed, 2 changed, 1 replaced; 3 lines new, 2 lines gone");
    const auto tsv = tabSeparatedLines(d);
    EXPECT_NE(std::find(tsv.begin(), tsv.end(), "line changed\t104\tO603\t2\t1\t-1\t\tC2\t\t10"), tsv.end());
    EXPECT_NE(std::find(tsv.begin(), tsv.end(), "line new\t22K\tO805\t0\t1\t1\tR3\t\t10\t"), tsv.end());
    EXPECT_NE(std::find(tsv.begin(), tsv.end(), "replaced\tR3\t4.7K\tO603\t22K\tO805\t"), tsv.end());
    // A line as it was is no change and has no line of its own.
    EXPECT_EQ(
        std::count_if(tsv.begin(), tsv.end(), [](const std::string& l) { return l.starts_with("line "); }),
        8);
}

TEST(LineChanges, OneValueAndDecalOnTwoLinesOfASideCountsOnce) {
    Revision a, b;
    a.lines = {{"Resister", "10K", "O603", 2, {"R1", "R2"}}, {"Unknow", "10K", "O603", 1, {"X1"}}};
    b.lines = {{"Resister", "10K", "O603", 3, {"R1", "R2", "X1"}}};
    const LineDiff d = compareLines(a, b);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].kind, LineKind::Same);
    EXPECT_EQ(d.lines[0].oldQuantity, 3);
}

TEST(LineChanges, TabsAndLineEndsInATextStayOnOneLine) {
    Diff d;
    d.lines.lines = {{LineKind::New, "Chip", "10K\t1%", "O603\r\n", 0, 1, {"R1"}, {}}};
    d.lines.added = 1;
    EXPECT_EQ(tabSeparatedLines(d), std::vector<std::string>{"line new\t10K 1%\tO603  \t0\t1\t1\tR1\t"});
}

} // namespace
} // namespace tw::revisions
