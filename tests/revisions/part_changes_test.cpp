// Every kind of part change, read from small fixtures through the real readers: a netlist pair (in
// the house notation and as written) and a board pair (moves within and beyond the tolerance,
// turns, a side changed, an attribute changed).

#include "common/natural_order.h"
#include "revisions/part_changes.h"
#include "revisions_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tw::revisions {
namespace {

using test::kRevisionData;

const std::string kNetA = kRevisionData + "/revisions_netlist_rev_a.net";
const std::string kNetB = kRevisionData + "/revisions_netlist_rev_b_every_kind_of_change.net";
const std::string kBoardA = kRevisionData + "/revisions_board_rev_a.asc";
const std::string kBoardB = kRevisionData + "/revisions_board_rev_b_moved_turned_flipped_attribute.asc";

// kind, designator, old value, old decal, new value, new decal, details: a row as the sheet has it.
using Row = std::vector<std::string>;

struct Case {
    const char* name;
    std::string oldFile, newFile;
    Notation notation = Notation::House;
    double tolerance = kDefaultMoveToleranceMils;
    std::vector<Row> rows;
    PartCounts counts;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const std::string kRepeatedInB = "2 times in revisions_netlist_rev_b_every_kind_of_change.net (new)";

const Case kCases[] = {
    // "0.1uF" and "100nF" are both "104": C1 is no change; "R0603" and "0603" are both "O603".
    {"NetlistInTheHouseNotation",
     kNetA,
     kNetB,
     Notation::House,
     kDefaultMoveToleranceMils,
     {{"changed value", "C2", "104", "O603", "105", "O603", ""},
      {"changed decal", "C3", "103", "O603", "103", "O805", ""},
      {"repeated", "D1", "", "", "1N4148", "SOD123", kRepeatedInB},
      {"added", "D1", "", "", "1N4148", "SOD123", ""},
      {"removed", "R2", "10K", "O603", "", "", ""},
      {"replaced", "R3", "4.7K", "O603", "22K", "O805", ""},
      {"added", "R4", "", "", "10K", "O603", ""}},
     {2, 1, 2, 1}},
    {"NetlistAsWritten",
     kNetA,
     kNetB,
     Notation::AsWritten,
     kDefaultMoveToleranceMils,
     {{"changed value", "C1", "0.1uF", "0603", "100nF", "0603", ""},
      {"changed value", "C2", "0.1uF", "0603", "1uF", "0603", ""},
      {"changed decal", "C3", "10nF", "0603", "10nF", "0805", ""},
      {"repeated", "D1", "", "", "1N4148", "SOD123", kRepeatedInB},
      {"added", "D1", "", "", "1N4148", "SOD123", ""},
      {"removed", "R2", "10K", "R0603", "", "", ""},
      {"replaced", "R3", "4.7K", "R0603", "22K", "0805", ""},
      {"added", "R4", "", "", "10K", "0603", ""}},
     {2, 1, 3, 1}},
    {"NetlistAgainstItself",
     kNetB,
     kNetB,
     Notation::House,
     kDefaultMoveToleranceMils,
     // A designator both sides repeat alike is still said, on each side.
     {{"repeated", "D1", "", "", "1N4148", "SOD123", kRepeatedInB},
      {"repeated", "D1", "1N4148", "SOD123", "", "",
       "2 times in revisions_netlist_rev_b_every_kind_of_change.net (old)"}},
     {}},
    // C1 went half a mil, within the tolerance of one.
    {"BoardMovesTurnsSidesAndAttributes",
     kBoardA,
     kBoardB,
     Notation::House,
     kDefaultMoveToleranceMils,
     {{"moved", "C2", "104", "O603", "104", "O603", "moved 50 mil: (200, 100) → (250, 100)"},
      {"moved", "R1", "10K", "O805", "10K", "O805", "turned 0 → 90"},
      {"moved", "R2", "10K", "O805", "10K", "O805", "side Top → Bottom"},
      {"changed attribute", "R3", "10K", "O805", "10K", "O805", "Tolerance: 5% → 1%"}},
     {0, 0, 4, 0}},
    {"BoardWithAWiderTolerance",
     kBoardA,
     kBoardB,
     Notation::House,
     60,
     {{"moved", "R1", "10K", "O805", "10K", "O805", "turned 0 → 90"},
      {"moved", "R2", "10K", "O805", "10K", "O805", "side Top → Bottom"},
      {"changed attribute", "R3", "10K", "O805", "10K", "O805", "Tolerance: 5% → 1%"}},
     {0, 0, 3, 0}},
    {"BoardAgainstItsHalfMilMove",
     kBoardA,
     kBoardB,
     Notation::House,
     0.1,
     {{"moved", "C1", "104", "O603", "104", "O603", "moved 0.5 mil: (100, 100) → (100.5, 100)"},
      {"moved", "C2", "104", "O603", "104", "O603", "moved 50 mil: (200, 100) → (250, 100)"},
      {"moved", "R1", "10K", "O805", "10K", "O805", "turned 0 → 90"},
      {"moved", "R2", "10K", "O805", "10K", "O805", "side Top → Bottom"},
      {"changed attribute", "R3", "10K", "O805", "10K", "O805", "Tolerance: 5% → 1%"}},
     {0, 0, 5, 0}},
};

class PartChanges : public ::testing::TestWithParam<Case> {};

TEST_P(PartChanges, EveryChangeIsOneRowInDesignatorOrder) {
    const Case& c = GetParam();
    DiffJob job = test::diffJob(c.oldFile, c.newFile);
    job.notation = c.notation;
    job.moveToleranceMils = c.tolerance;
    const Diff diff = test::diffOf(job);
    std::vector<Row> rows;
    for (const PartChange& p : diff.parts.changes)
        rows.push_back({std::string(kindText(p.kind)), p.designator, p.oldValue, p.oldDecal, p.newValue,
                        p.newDecal, p.details});
    EXPECT_EQ(rows, c.rows);
    const PartCounts& n = diff.parts.counts;
    EXPECT_EQ(
        std::vector<std::size_t>({n.added, n.removed, n.changed, n.replaced}),
        std::vector<std::size_t>({c.counts.added, c.counts.removed, c.counts.changed, c.counts.replaced}));
}

INSTANTIATE_TEST_SUITE_P(Revisions, PartChanges, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A part both changed and moved is one changed part of two rows; a replaced one that moved counts
// as replaced only.
TEST(PartCountsOf, PartsNotRows) {
    Revision a, b;
    a.file = "a.asc";
    b.file = "b.asc";
    const Placement here{0, 0, 0, 1, "Top"}, there{100, 0, 0, 1, "Top"};
    a.parts = {{"R1", "10K", "O603", {}, here}, {"R2", "10K", "O603", {}, here}};
    b.parts = {{"R1", "22K", "O603", {}, there}, {"R2", "22K", "O805", {}, there}};
    const PartDiff d = compareParts(a, b);
    ASSERT_EQ(d.changes.size(), 4u);
    EXPECT_EQ(d.counts.changed, 1u);
    EXPECT_EQ(d.counts.replaced, 1u);
}

// An attribute one side never has at all is a difference of sources, not of parts.
TEST(PartAttributes, OnlyTheNamesBothSidesKnowAreCompared) {
    Revision a, b;
    a.parts = {{"R1", "10K", "O603", {{"Tolerance", "5%"}, {"Part Type", "RES"}}, std::nullopt},
               {"R2", "10K", "O603", {{"Part Type", "RES"}}, std::nullopt}};
    b.parts = {{"R1", "10K", "O603", {{"Manufacturer #1", "Yageo"}, {"Part Type", "RES"}}, std::nullopt},
               {"R2", "10K", "O603", {{"Part Type", "RES-1%"}}, std::nullopt}};
    const PartDiff d = compareParts(a, b);
    ASSERT_EQ(d.changes.size(), 1u);
    EXPECT_EQ(d.changes[0].designator, "R2");
    EXPECT_EQ(d.changes[0].details, "Part Type: RES → RES-1%");
}

TEST(ChangeOrder, DesignatorDigitRunsCompareAsNumbers) {
    std::vector<std::string> names = {"R10", "C2", "R2", "R1", "U1A", "R02", "", "C10", "R1A"};
    std::sort(names.begin(), names.end(), naturalLess);
    EXPECT_EQ(names, (std::vector<std::string>{"", "C2", "C10", "R1", "R1A", "R02", "R2", "R10", "U1A"}));
}

} // namespace
} // namespace tw::revisions
