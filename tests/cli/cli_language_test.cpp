// The language of tallowin-cli's messages: the system's Chinese under C and Chinese locales,
// English by --lang en or an English locale; its own English messages are English in both.

#include "cli/exit_codes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>

namespace tw {
namespace {

using test::runProcess;

const std::string kData = TALLOWIN_TEST_DATA;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// The locale variables set for the spawned program; each unset when not given, restored after.
class LocaleGuard {
public:
    LocaleGuard(std::optional<std::string> lcAll, std::optional<std::string> lang,
                std::optional<std::string> language) {
        set("LC_ALL", std::move(lcAll));
        set("LC_MESSAGES", std::nullopt);
        set("LANG", std::move(lang));
        set("LANGUAGE", std::move(language));
    }
    ~LocaleGuard() {
        for (const auto& [name, value] : m_saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    void set(const std::string& name, std::optional<std::string> value) {
        const char* was = std::getenv(name.c_str());
        m_saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

struct Speaker {
    const char* name;
    std::optional<std::string> lcAll, lang, language;
    std::vector<std::string> options; // before the command
    bool english;
};

const std::vector<Speaker> kSpeakers = {
    {"C", "C", "C", std::nullopt, {}, false},
    {"LangC", std::nullopt, "C", std::nullopt, {}, false},
    {"Chinese", std::nullopt, "zh_CN.UTF-8", std::nullopt, {}, false},
    {"LangEnglish", std::nullopt, "en_US.UTF-8", std::nullopt, {}, true},
    {"LanguageEnglish", std::nullopt, "en_US.UTF-8", "en", {}, true},
    {"OptionEnglish", "C", "C", std::nullopt, {"--lang", "en"}, true},
    {"OptionEnglishJoined", "C", "C", std::nullopt, {"--lang=en"}, true},
    {"OptionChineseOverLocale", std::nullopt, "en_US.UTF-8", "en", {"--lang", "zh"}, false},
};

void PrintTo(const Speaker& s, std::ostream* os) {
    *os << s.name;
}

class CliLanguage : public ::testing::TestWithParam<Speaker> {
protected:
    test::ProcessResult cli(std::vector<std::string> args) {
        const Speaker& s = GetParam();
        args.insert(args.begin(), s.options.begin(), s.options.end());
        const LocaleGuard locale(s.lcAll, s.lang, s.language);
        return runProcess(TALLOWIN_CLI, args);
    }
    test::ScratchDir dir;
};

TEST_P(CliLanguage, DoneAndStopMessagesFollowTheLanguage) {
    const bool english = GetParam().english;
    const auto bom = dir.file("bom.xlsx");
    const auto net = kData + "/compare_design.net";
    auto r = cli({"create-bom", "--software", "Protel99se", "--netlist", net, "--prefix-mode", "0", "-o",
                  bom.string()});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    r = cli({"compare", "--software", "Protel99se", "--workbook", bom.string(), "--netlist", net, "-o",
             dir.file("compared.xlsx").string()});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    EXPECT_EQ(contains(r.stdOut, "Comparison finished!\n"), english) << r.out;
    EXPECT_EQ(contains(r.stdOut, "对比结束!!!\n"), !english) << r.out;

    // A blank software box stops Create BOM with the routing's message, on both outputs.
    r = cli({"create-bom", "--software", ""});
    EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
    EXPECT_EQ(contains(r.stdErr, "Choose the software\n"), english) << r.out;
    EXPECT_EQ(contains(r.stdOut, "请选择对应软件\n"), !english) << r.out;
}

// The command line's own messages (wrong calls, help) are English whatever the language: a
// script reading them sees the same words everywhere.
TEST_P(CliLanguage, WrongCallsSayTheSameEverywhere) {
    auto r = cli({"compare", "--workbook", "bom.xlsx"});
    EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
    EXPECT_TRUE(contains(r.stdErr,
                         "tallowin-cli: compare needs --software: \"Layout\", \"Logic\" or \"Protel99se\"\n"))
        << r.out;
    r = cli({"--help"});
    EXPECT_EQ(r.exitCode, cli::kExitDone);
    EXPECT_TRUE(contains(r.stdOut, "--lang")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Locales, CliLanguage, ::testing::ValuesIn(kSpeakers),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Cli, LangTakesZhOrEn) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--lang"}, {"--lang", "fr", "--help"}, {"--lang=", "--help"}}) {
        const auto r = runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
        EXPECT_TRUE(contains(r.stdErr, "tallowin-cli: --lang")) << r.out;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"find", "--lang", "en", "--lang", "zh"},
          {"--lang=en", "--help", "--lang=zh"}}) {
        const auto r = runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
        EXPECT_EQ(r.stdErr, "tallowin-cli: --lang is given twice\n") << r.out;
    }
}

} // namespace
} // namespace tw
