#include "common/errors.h"
#include "common/text_encoding.h"
#include "common/utf8.h"
#include "hosts/pads/document.h"
#include "hosts/sheet/workbook.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(Messages, QuotedTextIsCutAfter200Characters) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    std::string cjk;
    for (int i = 0; i < 201; ++i)
        cjk += "电";
    const Case cases[] = {
        {"short", "R1 10K", "R1 10K"},
        {"exactly 200", std::string(200, 'x'), std::string(200, 'x')},
        {"201", std::string(201, 'x'), std::string(200, 'x') + "... (201 characters)"},
        {"cut between characters", cjk, cjk.substr(0, 600) + "... (201 characters)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteForMessage(c.text), c.quoted) << c.name;
}

TEST(Messages, AHugeLineIsNotQuotedWhole) {
    const std::string line(1 << 20, 'Q');
    EXPECT_LT(std::string(ParseError("board.asc", 3, line, "not a part line").what()).size(), 400u);
    EXPECT_EQ(ParseError("board.asc", 3, line, "x").text().size(), line.size()) << "the error keeps the line";

    test::ScratchDir dir;
    const auto board =
        dir.write("board.asc", "!PADS-POWERPCB-V9.5-MILS!\n*PART*\nR1 RES 10 20 0.000 X N " + line + "\n");
    try {
        pads::Document::open(board);
        ADD_FAILURE() << "read";
    } catch (const ParseError& e) {
        EXPECT_LT(std::string(e.what()).size(), 400u);
    }
    sheet::Workbook book("b.xlsx", 1);
    for (const std::string& msg :
         {test::errorOf([&] { book.renameSheet(1, line); }),
          test::errorOf([&] { book.sheet(1).range(line); }), test::errorOf([&] { book.sheet(line); })})
        EXPECT_LT(msg.size(), 400u) << msg.substr(0, 100);
    try {
        fromUtf8(line + "\xFF", Encoding::Gb18030);
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_LT(std::string(e.what()).size(), 400u);
    }
}

} // namespace
} // namespace tw
