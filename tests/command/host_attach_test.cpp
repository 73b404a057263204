#include "command/host_attach.h"
#include "common/errors.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// A sheet has 1,048,576 rows and the first holds the titles; the refusal names the file, the
// count and the limit, where otherwise the first range past the sheet stopped the command with
// "not a cell address".
TEST(PartsFitSheet, OneRowIsKeptForTheTitles) {
    EXPECT_NO_THROW(checkPartsFitSheet("board.net", 1048575));
    try {
        checkPartsFitSheet("board.net", 1048576);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "board.net: 1048576 parts are more than a sheet holds below its title row (1048575)");
    }
}

} // namespace
} // namespace tw
