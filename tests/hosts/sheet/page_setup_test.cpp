#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"
#include "hosts/sheet/xlsx.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tw::sheet {
namespace {

// Sets an environment variable for one scope; nothing is unset when the old value was empty.
class EnvVar final {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LocalePaper, LetterWhereTheLocalePrintsOnLetterA4Elsewhere) {
    struct Case {
        const char* all;
        const char* paper;
        Paper expected;
    };
    // Installed or not: a locale that is only named still says its paper by its territory.
    const Case cases[] = {
        {nullptr, "en_US.UTF-8", Paper::Letter},
        {nullptr, "fr_CA.UTF-8", Paper::Letter},
        {nullptr, "de_DE.UTF-8", Paper::A4},
        {nullptr, "en_GB", Paper::A4},
        {"C", "en_US.UTF-8", Paper::A4}, // LC_ALL overrides LC_PAPER
        {nullptr, "C", Paper::A4},
    };
    for (const Case& c : cases) {
        const EnvVar all("LC_ALL", c.all), paper("LC_PAPER", c.paper), lang("LANG", nullptr);
        EXPECT_EQ(localePaper(), c.expected) << (c.all ? c.all : "-") << " " << c.paper;
    }
}

TEST(PrintSetup, NamesTheDesignLiterallyAndTheSheetAndPagesByCode) {
    const PageSetup s = printSetup("R&D board.asc");
    EXPECT_EQ(s.header, "&LR&&D board.asc&R&A");
    EXPECT_EQ(s.footer, "&L&D&Rpage &P of &N");
    EXPECT_EQ(s.titleRows, 1u);
    // Without a design, the workbook's own file name.
    EXPECT_EQ(printSetup("").header, "&L&F&R&A");
    // A long name is cut where a character begins, short enough for the format's 255.
    const PageSetup cut = printSetup(std::string(150, 'a') + std::string(30, 'x') + "电阻电阻电阻电阻");
    EXPECT_LE(cut.header.size(), 255u);
    EXPECT_TRUE(cut.header.ends_with("阻&R&A")) << cut.header;
}

TEST(RecordedPageSetup, AnOpenedWorkbookPrintsAsItWasSaved) {
    test::ScratchDir dir;
    Workbook book("printed");
    book.sheet(1).setValue(1, 1, Value("No"));
    PageSetup s = printSetup("board & co.asc", 2);
    s.paper = Paper::Letter;
    book.sheet(1).setPageSetup(s);
    saveXlsx(book, dir.file("printed.xlsx"));
    const auto opened = openXlsx(dir.file("printed.xlsx"));
    ASSERT_TRUE(opened->sheet(1).pageSetup());
    EXPECT_EQ(*opened->sheet(1).pageSetup(), s);
    EXPECT_FALSE(opened->sheet(2).pageSetup()) << "a sheet saved without one gets none";

    // What other programs write: title rows beside columns, rows that do not start at 1, a
    // header longer than the format allows.
    EXPECT_EQ(recordedPageSetup("9", "", "", "'S'!$A:$B,'S'!$1:$3")->titleRows, 3u);
    EXPECT_FALSE(recordedPageSetup("9", "", "", "'S'!$2:$3"));
    EXPECT_FALSE(recordedPageSetup("9", std::string(256, 'x'), "", ""));
    EXPECT_EQ(recordedPageSetup("8", "&CBOM", "", "")->paper, Paper::A4);
}

} // namespace
} // namespace tw::sheet
