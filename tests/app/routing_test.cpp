#include "app/routing.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Routing rows that answer with a message, whatever is built behind the others.
TEST(Routing, MessageRows) {
    struct Case {
        Button button;
        const char* software;
        const char* message;
    };
    const Case cases[] = {
        {Button::CreateBom, "选择软件", "请选择对应软件"},
        {Button::CreateBom, "pcad.dll", "请选择对应软件"},
        {Button::CreateBom, "Logic ", "请选择对应软件"},
        {Button::CreateBom, "", "请选择对应软件"},
        {Button::Compare, "Altium Designer", "请选择对应软件!!!"},
        {Button::Compare, "Logic ", "请选择对应软件!!!"},
        {Button::Rename, "Layout", "请选择Logic软件!!!"},
        {Button::Rename, "Logic ", "请选择Logic软件!!!"},
        {Button::FormatBom, "Protel99se",
         "如果是格式化现有BOM,选择软件栏则为空白项!!!\n如果是输出Layout的特殊BOM,请选择Layout软件!!!"},
        {Button::FormatBom, "Layout ",
         "如果是格式化现有BOM,选择软件栏则为空白项!!!\n如果是输出Layout的特殊BOM,请选择Layout软件!!!"},
    };
    for (const auto& c : cases) {
        test::Harness h;
        h.ctx.software = c.software;
        EXPECT_EQ(press(h.ctx, c.button), Status::Stopped) << c.software;
        ASSERT_EQ(h.dialogs.shown().size(), 1u) << c.software;
        EXPECT_EQ(h.dialogs.shown()[0].text, c.message) << c.software;
        EXPECT_EQ(h.dialogs.shown()[0].title, "Tallowin");
        EXPECT_EQ(h.excel.workbookCount(), 0u);
    }
}

// Each reader row asks for its file first: the dialogue shows which routine the row runs.
TEST(Routing, CreateBomRowsReachTheirReader) {
    for (const char* sw : {"Protel99se", "Altium Designer"}) {
        test::Harness h;
        h.ctx.software = sw;
        EXPECT_EQ(press(h.ctx, Button::CreateBom), Status::Cancelled) << sw;
        ASSERT_FALSE(h.dialogs.shown().empty());
        EXPECT_EQ(h.dialogs.shown()[0].kind, "open");
    }
}

TEST(Routing, SoftwareList) {
    const std::vector<std::string> want{
        "",           "Logic",    "Layout",     "Protel99se", "Altium Designer", "Allegro.dll",
        "Mentor.dll", "Pcad.dll", "Pads2k.dll", "Protel2.dll"};
    EXPECT_EQ(softwareList(), want);
}

} // namespace
} // namespace tw
