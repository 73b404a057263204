// --encoding: netlists and PADS designs read in the encoding named, written back in it; a name
// iconv does not know is a wrong call.

#include "cli/exit_codes.h"
#include "common/text_file.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

using test::runProcess;

const std::string kData = TALLOWIN_TEST_DATA;

TEST(CliEncoding, ACyrillicNetlistReadsAsCyrillicOnlyWhenNamed) {
    test::ScratchDir dir;
    const auto out = dir.file("bom.xlsx");
    const std::vector<std::string> call = {"create-bom",
                                           "--software",
                                           "Protel99se",
                                           "--netlist",
                                           kData + "/protel99se_cp1251_cyrillic_comments.net",
                                           "--prefix-mode",
                                           "0",
                                           "-o",
                                           out.string()};
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "--encoding CP1251" : "the automatic choice");
        auto args = call;
        if (named)
            args.insert(args.end(), {"--encoding", "CP1251"});
        const auto r = runProcess(TALLOWIN_CLI, args);
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
        const auto book = sheet::openXlsx(out);
        const sheet::Worksheet& list = book->sheet("List Report");
        EXPECT_EQ(list.value(2, 2) == Value("Резистор 10K"), named);
        EXPECT_EQ(list.value(3, 2) == Value("Конденсатор"), named);
    }
}

TEST(CliEncoding, ADesignWrittenBackKeepsTheNamedEncoding) {
    test::ScratchDir dir;
    const auto board =
        dir.write("board.asc", test::readFileBytes(kData + "/pads_layout_cp1251_cyrillic_comments.asc"));
    const auto r = runProcess(TALLOWIN_CLI, {"add-value", "--software", "Layout", "--layout", board.string(),
                                             "--encoding", "CP1251"});
    ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
    const TextFile saved = readTextFile(board, "CP1251");
    EXPECT_TRUE(saved.damagedLines.empty());
    for (const char* line : {"Value Резистор 4.7K", "Value Резистор 10K", "Comment Резистор 4.7K"})
        EXPECT_TRUE(std::any_of(saved.lines.begin(), saved.lines.end(), [&](const TextLine& l) {
            return l.text == line;
        })) << line;
    EXPECT_EQ(test::readFileBytes(board).find("Резистор"), std::string::npos) << "no UTF-8 written into it";
}

TEST(CliEncoding, AnUnknownNameIsAWrongCall) {
    const auto r = runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Protel99se", "--netlist",
                                             kData + "/protel99se_cp1251_cyrillic_comments.net", "--encoding",
                                             "NO-SUCH-CODEPAGE"});
    EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.out;
    EXPECT_NE(r.out.find("--encoding \"NO-SUCH-CODEPAGE\""), std::string::npos) << r.out;
}

} // namespace
} // namespace tw
