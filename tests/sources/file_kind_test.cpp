// A file's kind told from its heading, and the software choice each kind names.

#include "common/text_lines.h"
#include "routing/routing.h"
#include "sources/file_kind.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

TEST(FileKind, TheHeadingTellsTheKind) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<FileKind> kind;
    };
    const Case cases[] = {
        {"PADS Layout's export",
         "!PADS-POWERPCB-V5.0-BASIC! DESIGN DATABASE ASCII FILE 1.0\r\n*PARTDECAL*  ITEMS\r\n",
         FileKind::PadsLayoutBoard},
        {"a board heading cut short", "!PADS-POWERPCB-V2005.0-MILS-250L! DESIGN DATABASE ASCII FILE 1.\n",
         FileKind::PadsLayoutBoard},
        {"Layout's heading alone: a netlist", "!PADS-POWERPCB-V3.0-MILS!\n\n*PART*\nU1\tunknown\n",
         FileKind::PadsNetlist},
        {"PADS Logic's netlist", "!PADS-POWERPCB-V9.0-MILS! NETLIST FILE FROM PADS LOGIC V9.3\n\n*PART*\n",
         FileKind::PadsNetlist},
        {"PADS-PCB", "*PADS-PCB*\n*PART*\nR1 220@0805\n", FileKind::PadsNetlist},
        {"PADS 2000", "*PADS2000*\n*PART*\nR1 RES 0603,10K\n", FileKind::PadsNetlist},
        {"PADS Logic", "*PADS-LOGIC-V9.0* DESIGN EXPORT FILE FROM PADS LOGIC VVX.0\n*SCH*\n",
         FileKind::PadsLogicSchematic},
        {"PowerLogic", "*PADS-POWERLOGIC-V5.2* DESIGN EXPORT FILE FROM PADS LOGIC V2004.1\n",
         FileKind::PadsLogicSchematic},
        {"Protel2", "PROTEL NETLIST 2.0\r\n[\r\nDESIGNATOR\r\n", FileKind::Protel2Netlist},
        {"Allegro after its comment lines", "(NETLIST)\n(Source: board.dsn)\n$PACKAGES\n! RES! 1K; R1\n",
         FileKind::AllegroNetlist},
        {"PCAD", "{COMPONENT ORCAD.PCB\n {ENVIRONMENT ORCAD.PCB}\n", FileKind::PcadNetlist},
        {"blank lines and blanks before the heading", "\r\n \t\r\n  *PADS-PCB*\r\n", FileKind::PadsNetlist},
        // No heading: Protel 99se and Mentor files have none, a library no reader takes.
        {"a Protel 99se entry", "[\nC1\n0603\n100nF\n\n\n\n]\n", std::nullopt},
        {"a Mentor heading", "# OrCAD Mentor EE component file\nR1 RES 0603,10K\n", std::nullopt},
        {"a PADS library", "*PADS-LIBRARY-PART-TYPES-V2007*\n", std::nullopt},
        {"a heading below the first line is none", "R1 0603\n*PADS-PCB*\n", std::nullopt},
        {"lowercase is no heading", "*pads-pcb*\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"blank lines and comments only", "\n(NETLIST)\n \n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindByHeading(textLinesFromBytes(c.bytes, "t.net")), c.kind) << c.name;
}

TEST(FileKind, EveryKindNamesASoftwareChoiceOfCreateBom) {
    const auto kinds = fileKinds();
    const auto& choices = softwareList();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(std::string(kinds[i].name));
        EXPECT_EQ(static_cast<std::size_t>(kinds[i].kind), i) << "the table is in the order of the enum";
        EXPECT_EQ(&infoOf(kinds[i].kind), &kinds[i]);
        EXPECT_NE(std::find(choices.begin(), choices.end(), kinds[i].software), choices.end());
    }
    EXPECT_EQ(looksLike("/d/board.asc", FileKind::PadsLayoutBoard),
              "/d/board.asc looks like a PADS Layout board: choose Layout");
}

} // namespace
} // namespace tw
