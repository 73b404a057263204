// The Rename and Align buttons and Enter in the find box reach their commands for the software
// texts that choose them, and answer with their messages for the others.

#include "routing/routing.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PadsAidsRouting, ButtonsReachTheirCommands) {
    struct Case {
        Button button;
        const char* software;
        Status status;
        const char* firstShown; // the question id asked first, or the message; "" for nothing
    };
    const Case cases[] = {
        {Button::Rename, "Logic", Status::Done, question::kRenumberPrefix},
        {Button::Rename, "Layout", Status::Stopped, "请选择Logic软件!!!"},
        {Button::Rename, "选择软件", Status::Stopped, "请选择Logic软件!!!"},
        {Button::Align, "Layout", Status::Done, question::kCenterRefDes},
        {Button::Align, "Logic", Status::Stopped, "请选择Layout软件!!!"},
        {Button::Align, "Layout ", Status::Stopped, "请选择Layout软件!!!"},
        {Button::Find, "Layout", Status::Stopped, "请打开Layout软件"},
        {Button::Find, "Logic", Status::Stopped, "请打开Logic软件"},
        {Button::Find, "选择软件", Status::Done, ""},
        {Button::Find, "Protel99se", Status::Done, ""},
    };
    for (const auto& c : cases) {
        test::Harness h{std::filesystem::temp_directory_path(), Workspace::Pads::With};
        h.ctx.software = c.software;
        EXPECT_EQ(press(h.ctx, c.button), c.status) << buttonName(c.button) << " " << c.software;
        const auto& shown = h.dialogs.shown();
        if (std::string(c.firstShown).empty()) {
            EXPECT_TRUE(shown.empty()) << buttonName(c.button) << " " << c.software;
            continue;
        }
        ASSERT_FALSE(shown.empty()) << buttonName(c.button) << " " << c.software;
        EXPECT_EQ(shown[0].kind == "message" && shown[0].id.empty() ? shown[0].text : shown[0].id,
                  c.firstShown)
            << buttonName(c.button) << " " << c.software;
    }
}

} // namespace
} // namespace tw
