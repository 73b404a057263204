// --encoding: netlists and PADS designs read in the encoding named, written back in it; a name
// iconv does not know is a wrong call.

#include "cli/exit_codes.h"
#include "common/text_lines.h"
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
    const TextLines saved = readTextLines(board, "CP1251");
    EXPECT_TRUE(saved.damagedLines.empty());
    std::vector<std::string_view> texts;
    for (std::size_t i = 0; i < saved.size(); ++i)
        texts.push_back(saved.text(i));
    for (const char* line : {"Value Резистор 4.7K", "Value Резистор 10K", "Comment Резистор 4.7K"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](std::string_view t) { return t == line; }))
            << line;
    EXPECT_EQ(test::readFileBytes(board).find("Резистор"), std::string::npos) << "no UTF-8 written into it";
}

// R1's value ends in a lone surrogate; R2 and R3 follow. A UTF-16LE file with a byte-order mark.
const std::string kLoneSurrogate = kData + "/protel99se_utf16le_lone_surrogate_in_r1_value.net";

// The bad unit becomes one U+FFFD: every part after it is read, and the one damaged line is
// warned about. Named UTF-16LE, the mark is no part of the first line, so R1 is there too.
TEST(CliEncoding, AUtf16NetlistWithALoneSurrogateKeepsEveryPart) {
    test::ScratchDir dir;
    const auto out = dir.file("bom.xlsx");
    for (const char* encoding : {"UTF-16", "UTF-16LE"}) {
        SCOPED_TRACE(encoding);
        const auto r =
            runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Protel99se", "--netlist", kLoneSurrogate,
                                      "--prefix-mode", "0", "-o", out.string(), "--encoding", encoding});
        ASSERT_EQ(r.exitCode, cli::kExitDone) << r.out;
        const std::string warning = "bytes that are not UTF-16LE replaced by \"\xEF\xBF\xBD\" on line 4\n";
        EXPECT_NE(r.out.find(warning), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("replaced by"), r.out.rfind("replaced by")) << "one warning: " << r.out;
        const auto book = sheet::openXlsx(out);
        const sheet::Worksheet& list = book->sheet("List Report");
        std::vector<Value> designators, values;
        for (std::size_t row = 2; row <= 4; ++row)
            designators.push_back(list.value(row, 5)), values.push_back(list.value(row, 2));
        EXPECT_EQ(designators, (std::vector<Value>{Value("R1"), Value("R2"), Value("R3")}));
        EXPECT_EQ(values, (std::vector<Value>{Value("10K\xEF\xBF\xBD"), Value("4.7K"), Value("100nF")}));
        EXPECT_EQ(list.value(5, 5), Value());
    }
}

// A board in UTF-16LE with a mark, from an ASCII one, with a lone surrogate after the text at.
std::string utf16BoardWithALoneSurrogate(const std::string& ascii, const std::string& at) {
    const std::size_t after = ascii.find(at) + at.size();
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        if (i == after)
            out += std::string("\x00\xD8", 2);
        out += ascii[i], out += '\0';
    }
    return out;
}

// Writing a file back would put U+FFFD where its bad unit was: a netlist (Modify) and a design
// (Add Value) stop before anything is written, naming the file and the damaged line.
TEST(CliEncoding, ACommandStopsBeforeRewritingAFileItCouldNotDecodeWhole) {
    test::ScratchDir dir;
    sheet::Workbook bom("bom");
    sheet::Worksheet& ws = bom.sheet(1);
    ws.setNameUnchecked("BOM Report");
    const std::vector<std::vector<std::string>> rows = {{"No.", "Value", "Decal", "Qty", "Designator"},
                                                        {"1", "NEWVAL", "0603", "1", "R2"}};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            ws.setValue(r + 1, c + 1, Value("'" + rows[r][c]));
    const auto book = dir.file("bom.xlsx");
    sheet::saveXlsx(bom, book);
    struct Case {
        const char* name;
        std::string file, bytes;
        std::vector<std::string> call; // the file's path follows
        int line;
    };
    const Case cases[] = {
        {"Modify on a netlist",
         "design.net",
         test::readFileBytes(kLoneSurrogate),
         {"modify", "--software", "Protel99se", "--workbook", book.string(), "--sheet", "BOM Report",
          "--netlist"},
         4},
        {"Add Value on a board",
         "board.asc",
         utf16BoardWithALoneSurrogate(
             test::readFileBytes(kData + "/pads_layout_comment_own_and_from_part_type.asc"), "Comment 4.7K"),
         {"add-value", "--software", "Layout", "--layout"},
         29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.write(c.file, c.bytes);
        auto args = c.call;
        args.insert(args.end(), {file.string(), "--encoding", "UTF-16"});
        const auto r = runProcess(TALLOWIN_CLI, args);
        EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
        EXPECT_NE(r.stdErr.find(file.string() + ", line " + std::to_string(c.line) +
                                ": bytes that are not UTF-16LE were read as \"\xEF\xBF\xBD\" and cannot be "
                                "written back as they were; nothing was written"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(test::readFileBytes(file), c.bytes);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << "no temporary left";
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
