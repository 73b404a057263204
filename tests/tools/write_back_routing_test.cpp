// The Add Value, Modify and PADS-Protel buttons reach their commands for any software text.

#include "routing/routing.h"
#include "support/test_support.h"
#include "tools/modify.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(WriteBackRouting, EachButtonRunsItsCommand) {
    struct Case {
        Button button;
        const char* software;
        Status status;
        const char* kind; // of the first thing shown
        std::string text;
    };
    const Case cases[] = {
        {Button::AddValue, "选择软件", Status::Stopped, "message", "请选择Logic/Layout软件！"},
        {Button::AddValue, "Layout", Status::Stopped, "message", "请打开Layout软件"},
        {Button::AddValue, "Logic", Status::Stopped, "message", "请打开Logic软件"},
        {Button::Modify, "Layout", Status::Stopped, "message", kModifyNoCase},
        {Button::Modify, "Altium Designer", Status::Stopped, "message", kModifyNoCase},
        {Button::PadsProtel, "选择软件", Status::Cancelled, "open",
         "请选择Protel99se或者Altium Designer的net文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(buttonName(c.button)) + " / " + c.software);
        test::Harness h;
        h.ctx.software = c.software;
        EXPECT_EQ(press(h.ctx, c.button), c.status);
        ASSERT_EQ(h.dialogs.shown().size(), 1u);
        EXPECT_EQ(h.dialogs.shown()[0].kind, c.kind);
        EXPECT_EQ(h.dialogs.shown()[0].text, c.text);
    }
}

} // namespace
} // namespace tw
