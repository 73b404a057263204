// What the house gets before any file is written: which parts are fitted, by the design's own
// marks only, and the comment and footprint each line carries.

#include "export/assembly_fit.h"
#include "export/assembly_plan.h"
#include "layouts/bom_sheet.h"
#include "layouts/design_parts.h"

#include <gtest/gtest.h>

namespace tw::assembly {
namespace {

DesignPart part(const char* designator, std::optional<std::string> value,
                std::vector<std::pair<std::string, std::string>> attributes = {}, const char* partType = "") {
    DesignPart p;
    p.designator = designator;
    p.value = std::move(value);
    p.attributes = std::move(attributes);
    p.partType = partType;
    p.decal = "D-" + std::string(designator);
    return p;
}

BomSheetRow row(const char* value, const char* decal, const char* designators) {
    BomSheetRow r;
    r.value = Value(value);
    r.decal = Value(decal);
    r.designatorText = designators;
    r.designators = splitDesignators(designators);
    return r;
}

TEST(Fitting, OnlyTheDesignsOwnValueOrFitAttributeSaysNotFitted) {
    const FitRules rules{{"dnf"}, {"Assemble"}};
    struct Case {
        DesignPart design;
        const char* bomValue;
        bool fitted;
        const char* reason;
    };
    const Case cases[] = {
        // What Create BOM filled in for a part without a value is no mark.
        {part("U1", std::nullopt, {}, "74LCX244MSA"), "NC", true, ""},
        {part("R1", "NC"), "NC", false, "value NC in the design"},
        {part("R2", " nc "), "NC", false, "value nc in the design"},
        {part("R3", "DNP"), "DNP", false, "value DNP in the design"},
        {part("R4", "Dni"), "DNI", false, "value Dni in the design"},
        {part("R5", "NF"), "NF", false, "value NF in the design"},
        {part("R6", "np"), "NP", false, "value np in the design"},
        {part("R7", "DNF"), "DNF", false, "value DNF in the design"}, // --dnp
        {part("R8", "10K"), "NC", true, ""}, // a BOM edited to NC: the design says 10K
        {part("R9", "10K", {{"DNP", "yes"}}), "10K", false, "attribute DNP = yes"},
        {part("R10", "10K", {{"dnp", "X"}}), "10K", false, "attribute dnp = X"},
        {part("R11", "10K", {{"DNP", "no"}}), "10K", true, ""},
        {part("R12", "10K", {{"DNP", ""}}), "10K", true, ""},
        {part("R13", "10K", {{"Fitted", "No"}}), "10K", false, "attribute Fitted = No"},
        {part("R14", "10K", {{"Fitted", "Yes"}}), "10K", true, ""},
        {part("R15", "10K", {{"Fitted", "DNP"}}), "10K", false, "attribute Fitted = DNP"},
        {part("R16", "10K", {{"Populate", "0"}}), "10K", false, "attribute Populate = 0"},
        {part("R17", "10K", {{"POPULATE", "1"}}), "10K", true, ""},
        {part("R18", "10K", {{"Assemble", "false"}}), "10K", false,
         "attribute Assemble = false"},                               // --fit-attribute
        {part("R19", "10K", {{"Tolerance", "no"}}), "10K", true, ""}, // no fit attribute
    };
    for (const Case& c : cases) {
        const Fitting f = fittingOf(&c.design, c.bomValue, rules);
        EXPECT_EQ(f.fitted, c.fitted) << c.design.designator;
        EXPECT_EQ(f.reason, c.reason) << c.design.designator;
    }
    // Without the design the BOM's value is the only text there is.
    EXPECT_EQ(fittingOf(nullptr, "NC", rules).reason, "value NC in the BOM");
    EXPECT_TRUE(fittingOf(nullptr, "10K", rules).fitted);
    // A value that says neither yes nor no leaves the part fitted, and says so.
    const DesignPart odd = part("R20", "10K", {{"Fitted", "variant B"}});
    const Fitting f = fittingOf(&odd, "10K", rules);
    EXPECT_TRUE(f.fitted);
    EXPECT_EQ(f.warning, "R20: attribute Fitted = \"variant B\" says neither yes nor no; taken as fitted");
}

TEST(Plan, EveryLineHasAComment_ValueElsePartTypeElseFootprint) {
    // Create BOM grouped the parts without a value as one "NC" line; they are three part numbers.
    const std::vector<DesignPart> design = {
        part("U1", std::nullopt, {}, "74LCX244MSA"),
        part("U2", std::nullopt, {}, "AD5142ABRUZ10"),
        part("U3", std::nullopt, {}, "74LCX244MSA"),
        part("J1", std::nullopt, {}, ""),
        part("R1", "10K"),
        part("R2", "10K", {{"DNP", "1"}}),
        part("R3", "NC"),
    };
    const std::vector<BomSheetRow> rows = {
        row("Chip", "", ""), // a class row
        row("NC", "SOP16", "U3,U1,U2"),
        row("10K", "O603", "R2,R1"),
        row("NC", "O603", "R3"),
        row("NC", "HDR4", "J1"),
        row("10K", "O603", "R10"), // R10: in the sheet only
    };
    const Plan plan = makePlan(rows, &design, nullptr, nullptr, {});
    std::vector<std::string> got;
    for (const Line& l : plan.lines) {
        std::string refs;
        for (const auto& d : l.designators)
            refs += d + ";";
        got.push_back(std::string(l.fitted ? "" : "not fitted ") + l.comment + "|" + l.footprint + "|" +
                      refs);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"74LCX244MSA|SOP16|U1;U3;", "AD5142ABRUZ10|SOP16|U2;",
                                             "10K|O603|R1;R10;", "HDR4|HDR4|J1;", "not fitted 10K|O603|R2;",
                                             "not fitted NC|O603|R3;"}));
    EXPECT_EQ(plan.parts, 8u);
    EXPECT_EQ(plan.fitted, 6u);
    ASSERT_EQ(plan.notFitted.size(), 2u);
    EXPECT_EQ(plan.notFitted[0].why, "attribute DNP = 1");
    EXPECT_EQ(plan.notFitted[1].why, "value NC in the design");
    EXPECT_EQ(notFittedComment("NC", {}), "DNP");
    EXPECT_EQ(notFittedComment("10K", {}), "DNP 10K");
}

TEST(Plan, DesignatorsNoMachinePlacesGoToNeitherFileUnlessKept) {
    const std::vector<BomSheetRow> rows = {row("10K", "O603", "R1,R2"), row("FID", "FID1MM", "FID1,FID2"),
                                           row("TP", "TP1MM", "TP1")};
    PartOptions options;
    options.virtualPatterns = {"fid*", " TP? "};
    const Plan left = makePlan(rows, nullptr, nullptr, nullptr, options);
    ASSERT_EQ(left.lines.size(), 1u);
    EXPECT_EQ(left.parts, 5u);
    ASSERT_EQ(left.virtualParts.size(), 2u);
    EXPECT_EQ(left.virtualParts[0].why, "designator fid*");
    EXPECT_EQ(left.virtualParts[0].designators, (std::vector<std::string>{"FID1", "FID2"}));
    EXPECT_EQ(left.virtualParts[1].why, "designator TP?");
    options.includeVirtual = true;
    EXPECT_EQ(makePlan(rows, nullptr, nullptr, nullptr, options).lines.size(), 3u);
}

} // namespace
} // namespace tw::assembly
