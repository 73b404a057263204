// A side's kind from its contents: a workbook by its zip header, the headed formats by their
// heading, Protel 99se and Mentor EE by their structure; any other file is refused by name.

#include "revisions/side_kind.h"
#include "revisions_test_support.h"
#include "support/error_of.h"
#include "support/sample_test.h"

#include <gtest/gtest.h>

namespace tw::revisions {
namespace {

TEST(SideKinds, FromTheFirstBytesAndLines) {
    test::ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* software; // "" for a workbook
    };
    const Case cases[] = {
        {"workbook", std::string("PK\x03\x04\x14\x00", 6) + "rest of the archive", ""},
        {"board", "!PADS-POWERPCB-V9.5-MILS! DESIGN DATABASE ASCII FILE 1.0\r\n*PCB*\r\n", "Layout"},
        {"schematic", "*PADS-LOGIC-V9.0-MIL* DESIGN EXPORT FILE\n", "Logic"},
        {"PADS netlist", "\n*PADS-PCB*\n*PART*\nR1 R0603\n", "Pads2k.dll"},
        {"Protel2", "PROTEL NETLIST 2.0\r\n[\r\nDESIGNATOR\r\nR1\r\n", "Protel2.dll"},
        {"Allegro", "(NETLIST)\n(Source: x)\n$PACKAGES\n! '0603' ; R1\n", "Allegro.dll"},
        {"PCAD", "{COMPONENT ORCAD.PCB\n{I 0603.PRT R1\n", "Pcad.dll"},
        {"Protel 99se", "\r\n[\r\nR1\r\n0603\r\n10K\r\n]\r\n", "Protel99se"},
        {"Mentor EE", "# OrCAD Mentor EE component file\nR1 RES 0603,10K\n", "Mentor.dll"},
    };
    for (const Case& c : cases) {
        const SideKind k = sideKind(dir.write(std::string(c.name) + ".in", c.bytes));
        EXPECT_EQ(k.workbook, std::string_view(c.software).empty()) << c.name;
        EXPECT_EQ(k.software, c.software) << c.name;
    }
}

TEST(SideKinds, AFileNoReaderTakesIsNamed) {
    test::ScratchDir dir;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"notes.txt", "Shopping list\nmilk\n", "notes.txt: neither a workbook nor a netlist or PADS design"},
        {"empty.net", "", "empty.net: the file is empty, there is nothing to compare"},
    };
    for (const auto& c : cases) {
        const std::string message = test::errorOf([&] { sideKind(dir.write(c.name, c.bytes)); });
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_NE(test::errorOf([&] { sideKind(dir.file("missing.asc")); }).find("missing.asc: cannot open"),
              std::string::npos);
}

// Every format of the shared samples is told from its contents and reads as itself: no change.
TW_SAMPLE_TEST(SideKinds, EverySampleNetlistAgainstItself) {
    const std::filesystem::path samples = std::string(TALLOWIN_SAMPLES) + "/netlists";
    if (!std::filesystem::is_directory(samples))
        GTEST_SKIP() << "no shared samples at " << samples;
    const std::pair<const char*, const char*> formats[] = {{"allegro_telesis", "Allegro.dll"},
                                                           {"pads", "Pads2k.dll"},
                                                           {"protel2", "Protel2.dll"},
                                                           {"protel_tango", "Protel99se"}};
    for (const auto& [folder, software] : formats)
        for (const auto& entry : std::filesystem::directory_iterator(samples / folder)) {
            const std::string file = entry.path().string();
            if (std::filesystem::file_size(entry.path()) == 0)
                continue;
            EXPECT_EQ(sideKind(file).software, software) << file;
            const Diff d = test::diffOf(test::diffJob(file, file));
            EXPECT_FALSE(d.differ()) << file << ": " << summary(d);
            EXPECT_FALSE(d.lines.lines.empty()) << file;
        }
}

} // namespace
} // namespace tw::revisions
