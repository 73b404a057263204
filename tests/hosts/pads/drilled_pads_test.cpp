// Through-hole or SMD from a decal's pad stacks, on the pad lines of every shape.

#include "hosts/pads/document.h"

#include <gtest/gtest.h>

#include <string>

namespace tw::pads {
namespace {

TEST(PadsDrill, TheNumberBeforeThePlatingFlagIsTheDrillOnEveryShape) {
    const auto doc =
        Document::open(std::string(TALLOWIN_TEST_DATA) + "/pads_layout_drilled_pads_of_every_shape.asc");
    struct Case {
        const char* ref;
        bool smd;
        const char* pad; // the mounting-side stack line
    };
    const Case cases[] = {
        {"D1", false, "OF, plated drill 1499616, then slot fields"},
        {"J1", false, "R, plated drill, then slot fields"},
        {"J2", false, "S with a corner, plated drill"},
        {"J3", false, "A with its inner diameter, plated drill"},
        {"J4", false, "RF with a corner, plated drill"},
        {"MH1", false, "R, non-plated drill"},
        {"R1", true, "RF with a corner, drill 0, N"},
        {"C1", true, "RF with a corner, drill 0, no flag"},
        {"X1", true, "OF, drill 0, no flag"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doc->component(c.ref).isSmd(), c.smd) << c.ref << ": " << c.pad;
}

} // namespace
} // namespace tw::pads
