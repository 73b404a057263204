// The command line's platform: the local clock in the environment's short formats, without
// touching the process's locale, and progress only where a stream is given.

#include "cli/local_platform.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <sstream>

namespace tw {
namespace {

TEST(LocalPlatform, ShortDateAndTimeInTheCLocaleTheTestsPin) {
    const std::time_t when = 1798286400; // 2026-12-22 12:00:00 UTC
    std::tm parts{};
    localtime_r(&when, &parts);
    char dateText[64];
    std::snprintf(dateText, sizeof dateText, "%02d/%02d/%02d", parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_year % 100);
    char timeText[64];
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    EXPECT_EQ(localTimeText(when, "%x"), dateText);
    EXPECT_EQ(localTimeText(when, "%X"), timeText);
}

TEST(LocalPlatform, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    LocalPlatform platform(".");
    EXPECT_FALSE(platform.shortDate().empty());
    EXPECT_FALSE(platform.shortTime().empty());
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before) << "numbers must keep reading in the C locale";
}

TEST(LocalPlatform, ProgressGoesOnlyWhereAStreamIsGiven) {
    std::ostringstream shown;
    LocalPlatform watched(".", &shown);
    watched.progress("components read from board.net", 61);
    EXPECT_EQ(shown.str(), "components read from board.net: 61\n");
    LocalPlatform unwatched(".");
    unwatched.progress("components read from board.net", 61); // nowhere, and no failure
    watched.openInTextViewer("report.txt");
    EXPECT_EQ(watched.opened, std::vector<std::filesystem::path>{"report.txt"});
}

} // namespace
} // namespace tw
