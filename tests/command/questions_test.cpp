#include "command/questions.h"
#include "support/test_support.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace tw {
namespace {

TEST(Questions, TableRowsAreWhole) {
    std::set<std::string_view> ids;
    for (const Question& q : questions()) {
        EXPECT_TRUE(ids.insert(q.id).second) << "twice: " << q.id;
        EXPECT_FALSE(q.help.empty()) << q.id;
        EXPECT_EQ(findQuestion(q.id), &q);
        const std::string_view arg = q.kind == QuestionKind::File     ? "FILE"
                                     : q.kind == QuestionKind::YesNo  ? "yes|no"
                                     : q.kind == QuestionKind::Number ? "N"
                                                                      : "TEXT";
        EXPECT_EQ(q.arg, arg) << q.id;
        if (q.kind == QuestionKind::YesNo) {
            EXPECT_TRUE(parseYesNo(q.defaultAnswer)) << q.id;
        }
    }
    EXPECT_EQ(findQuestion("no-such-question"), nullptr);
}

// One rule for Yes/No answers, the command line's and the scripted dialogues'.
TEST(Questions, YesNoAnswers) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"yes", true},       {"no", false},      {"Yes", std::nullopt},  {"y", std::nullopt},
        {"1", std::nullopt}, {"", std::nullopt}, {"yes ", std::nullopt}, {"NO", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(parseYesNo(text), want) << text;
        test::Harness h;
        h.dialogs.answer(question::kPlacementReport, text);
        const auto ask = [&] {
            return h.dialogs.message(question::kPlacementReport, "?", "Tallowin", Buttons::YesNo);
        };
        if (want) {
            EXPECT_EQ(ask(), *want ? Answer::Yes : Answer::No) << text;
        } else {
            EXPECT_THROW(ask(), Error) << text;
        }
    }
    test::Harness unanswered;
    EXPECT_EQ(unanswered.dialogs.message(question::kMirrorBottom, "?", "Tallowin", Buttons::YesNo),
              Answer::No);
    EXPECT_EQ(unanswered.dialogs.shown().back().answer, "No (default)");
}

TEST(Questions, AskYesNoShowsTheTablePrompt) {
    test::Harness h;
    h.dialogs.answer(question::kMirrorBottom, "yes");
    EXPECT_TRUE(askYesNo(h.dialogs, question::kMirrorBottom));
    EXPECT_FALSE(askYesNo(h.dialogs, question::kPlacementReport)) << "unanswered: its default";
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_EQ(h.dialogs.shown()[0].text, findQuestion(question::kMirrorBottom)->prompt);
    EXPECT_EQ(h.dialogs.shown()[0].title, "Tallowin");
    EXPECT_EQ(helpText(*findQuestion(question::kMirrorBottom)),
              "PADS Layout: mirror X of bottom parts in it (底层PositionX坐标是否镜像？)");
    EXPECT_THROW(askYesNo(h.dialogs, question::kNetlist), std::logic_error) << "not a Yes/No question";
}

// A box's text is declared once, in the table the command line's help shows it from.
TEST(Questions, EveryBoxShowsTheTablePromptAndDefault) {
    for (const Question& q : questions()) {
        if (q.kind == QuestionKind::File)
            continue;
        SCOPED_TRACE(std::string(q.id));
        EXPECT_FALSE(q.prompt.empty());
        test::Harness h;
        if (q.kind == QuestionKind::YesNo) {
            EXPECT_EQ(askYesNo(h.dialogs, q.id), parseYesNo(q.defaultAnswer).value_or(false));
        } else {
            EXPECT_EQ(askInput(h.dialogs, q.id), q.defaultAnswer);
        }
        ASSERT_EQ(h.dialogs.shown().size(), 1u);
        EXPECT_EQ(h.dialogs.shown()[0].text, q.prompt);
        EXPECT_EQ(h.dialogs.shown()[0].title, "Tallowin");
        EXPECT_NE(helpText(q).find(q.prompt.substr(0, q.prompt.find('\n'))), std::string::npos);
    }
    test::Harness h;
    EXPECT_THROW(askInput(h.dialogs, question::kPlacementReport), std::logic_error) << "a Yes/No question";
}

} // namespace
} // namespace tw
