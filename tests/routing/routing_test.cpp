#include "routing/routing.h"
#include "support/test_support.h"

#include "command/questions.h"
#include "common/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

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

// Whatever a routine throws ends the command with a message instead of the program.
TEST(Routing, GuardTurnsEveryFailureIntoAMessage) {
    struct Case {
        Routine routine;
        Status status;
        const char* message; // null: nothing shown
    };
    const Case cases[] = {
        {[](Context&) {}, Status::Done, nullptr},
        {[](Context&) { throw Cancelled(); }, Status::Cancelled, nullptr},
        {[](Context&) { throw Error("bom.net, line 3: no designator"); }, Status::Stopped,
         "bom.net, line 3: no designator"},
        {[](Context&) { throw std::out_of_range("vector::at"); }, Status::Stopped,
         "Compare stopped by an unexpected failure: vector::at"},
        {[](Context&) { throw std::bad_alloc(); }, Status::Stopped, "Compare stopped: out of memory"},
        {[](Context&) {
             throw std::filesystem::filesystem_error("cannot remove", "/tmp/report.txt",
                                                     std::make_error_code(std::errc::permission_denied));
         },
         Status::Stopped, nullptr},
    };
    for (const auto& c : cases) {
        test::Harness h;
        EXPECT_EQ(guarded(h.ctx, Button::Compare, c.routine), c.status);
        const auto messages = h.dialogs.messages();
        if (c.status != Status::Stopped) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        if (c.message) {
            EXPECT_EQ(messages[0], c.message);
            continue;
        }
        EXPECT_NE(messages[0].find("/tmp/report.txt"), std::string::npos) << messages[0];
    }
}

TEST(Routing, FormatBomRunsByTheSoftwareBox) {
    struct Case {
        const char* software;
        Status status;
        const char* message; // the routine's first words
    };
    const Case cases[] = {
        {"", Status::Stopped, "请打开需要处理的Excel格式BOM清单"},
        {"选择软件", Status::Stopped, "请打开需要处理的Excel格式BOM清单"},
        {"Layout", Status::Cancelled, "\nNo Components Export!!!"},
    };
    for (const auto& c : cases) {
        test::Harness h;
        h.ctx.software = c.software;
        EXPECT_EQ(press(h.ctx, Button::FormatBom), c.status) << c.software;
        EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{c.message}) << c.software;
    }
}

TEST(Routing, SoftwareList) {
    const std::vector<std::string> want{
        "",           "Logic",    "Layout",     "Protel99se", "Altium Designer", "Allegro.dll",
        "Mentor.dll", "Pcad.dll", "Pads2k.dll", "Protel2.dll"};
    EXPECT_EQ(softwareList(), want);
}

// The list offers every text a row compares whole, and a row's file is asked by a file question.
TEST(Routing, EveryRoutedTextIsListedAndEveryFileIsAFileQuestion) {
    const auto& list = softwareList();
    for (const Route& r : routes()) {
        if (r.match == Match::Exact && r.software != kInitialSoftwareText) {
            EXPECT_NE(std::find(list.begin(), list.end(), r.software), list.end()) << r.software;
        }
        if (r.file.empty())
            continue;
        const Question* q = findQuestion(r.file);
        ASSERT_NE(q, nullptr) << r.software;
        EXPECT_EQ(q->kind, QuestionKind::File) << r.software;
    }
}

} // namespace
} // namespace tw
