// Attaching without starting, and lengths given in mils on boards of every unit.

#include "hosts/pads/pads_hosts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw::pads {
namespace {

// Takes one host through its states in order: no host, not started, started without a design,
// design open, quit. Each state but the open one must give null.
TEST(RunningDesign, OnlyARunningApplicationWithADesignAttaches) {
    const std::string board = std::string(TALLOWIN_TEST_DATA) + "/pads_layout_top_and_bottom_at_x12_5.asc";
    EXPECT_EQ(runningDesign(nullptr, DesignKind::Board), nullptr);
    PadsHosts hosts;
    EXPECT_EQ(runningDesign(&hosts, DesignKind::Board), nullptr);
    hosts.layout.start();
    EXPECT_EQ(runningDesign(&hosts, DesignKind::Board), nullptr) << "running without a design";
    Document& doc = hosts.layout.open(board);
    // Compares addresses: the caller gets the very document the application holds, not a copy.
    EXPECT_EQ(runningDesign(&hosts, DesignKind::Board), &doc);
    EXPECT_EQ(runningDesign(&hosts, DesignKind::Schematic), nullptr) << "the other application";
    hosts.layout.quit();
    EXPECT_EQ(runningDesign(&hosts, DesignKind::Board), nullptr);
}

// One mil is 0.0254 mm, so 40 mils are 1.016 units on the METRIC board.
TEST(RunningDesign, MilsAreTheSamePhysicalLengthInEveryUnit) {
    struct Case {
        const char* header;
        double designFor40; // design units
    };
    // The BASIC and INCHES headers also expect 40: fromMils leaves the number unchanged for them.
    const Case cases[] = {
        {"!PADS-POWERPCB-V9.5-MILS!", 40},
        {"!PADS-POWERPCB-V9.5-METRIC!", 1.016},
        {"!PADS-POWERPCB-V5.0-BASIC!", 40},
        {"!PADS-POWERPCB-V9.5-INCHES!", 40},
    };
    test::ScratchDir dir;
    for (const auto& c : cases) {
        const auto doc = Document::open(dir.write("b.asc", std::string(c.header) + "\r\n*END*\r\n"));
        EXPECT_NEAR(doc->fromMils(40), c.designFor40, 1e-12) << c.header;
    }
}

} // namespace
} // namespace tw::pads
