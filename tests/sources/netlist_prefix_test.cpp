// Every prefix of a well-formed file reads: a file cut short never crashes a reader nor gives
// more components than the whole file.

#include "common/text_lines.h"
#include "sources/netlist_formats.h"
#include "sources/reader_test_support.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(NetlistPrefixes, EveryPrefixReads) {
    struct Case {
        const char* name;
        test::LineRules read;
        std::string file;
        std::size_t parts;
    };
    const Case cases[] = {
        {"Protel2", readProtel2Netlist,
         "PROTEL NETLIST "
         "2.0\r\n[\r\nDESIGNATOR\r\nR1\r\nFOOTPRINT\r\n0603\r\nPARTTYPE\r\n10K\r\n]\r\n[\r\nDESIGNATOR\r\n"
         "C1\r\nPARTTYPE\r\n1n\r\n]\r\n(\r\nGND\r\nR1-1 RES-1 PASSIVE\r\n)\r\n",
         2},
        {"Allegro", readAllegroNetlist,
         "(NETLIST)\n$PACKAGES\n'0603','10K'! RES; R1,\n\tR2\n! CAP! 1n; C1\n$NETS\nGND; R1.1,\n "
         "R2.1\n$END\n",
         3},
        {"Mentor", readMentorComponents, "# Mentor\r\nR1 RES 0603,10K\r\nU3\tSOIC8\r\n\r\nR9 X\r\n", 2},
        {"PCAD", readPcadNetlist,
         "{COMPONENT ORCAD.PCB\n {I 0603,4.7K.PRT R1\n  {CN\n  1 N1\n  }\n {I TP\n}\n", 2},
        {"PADS 2000", readPads2kNetlist,
         "!PADS-POWERPCB-V3.0-MILS!\r\n\r\n*PART*\r\nR1 RES 0603,10K\r\nU1\tSOIC8\r\n\r\n*NET*\r\n", 2},
    };
    for (const auto& c : cases) {
        const std::size_t whole = c.read(textLinesFromBytes(c.file, "t.net")).parts.size();
        EXPECT_EQ(whole, c.parts) << c.name;
        for (std::size_t n = 0; n <= c.file.size(); ++n)
            EXPECT_LE(c.read(textLinesFromBytes(c.file.substr(0, n), "cut.net")).parts.size(), whole)
                << c.name << " " << n;
    }
}

} // namespace
} // namespace tw
