// A netlist read as another software's format stops the reader before any workbook is made: a file
// whose heading says another kind names the software that reads it, and a file in which no
// component (none with a designator, none of the format's shape) is found names the file and the
// format it was read as.

#include "cli/exit_codes.h"
#include "hosts/pads/pads_samples.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "sources/file_kind.h"
#include "sources/reader_test_support.h"
#include "support/sample_test.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const std::string kData = TALLOWIN_TEST_DATA;

// The run stopped with message and made no workbook.
void expectStopped(test::ReaderRun& run, const std::string& message) {
    EXPECT_EQ(run.status, Status::Stopped);
    EXPECT_EQ(run.h.excel.workbookCount(), 0u);
    EXPECT_EQ(run.h.ctx.readerBook, nullptr);
    ASSERT_FALSE(run.h.dialogs.messages().empty());
    EXPECT_EQ(run.h.dialogs.messages().back(), message);
}

TEST(WrongFormat, NoComponentsInAFileWithTextStopsWithoutAWorkbook) {
    struct Case {
        const char* software;
        std::string file;
        const char* format;
    };
    const Case cases[] = {
        {"Protel99se", kData + "/mentor_headings_parts_blank_end.cmp", "a Protel 99se netlist"},
        {"Altium Designer", kData + "/mentor_headings_parts_blank_end.cmp", "an Altium Designer netlist"},
        {"Pcad.dll", kData + "/bom_mixed_board.net", "an OrCAD PCAD netlist"},
        {"Protel2.dll", kData + "/bom_mixed_board.net", "an OrCAD Protel2 netlist"},
        {"Protel2.dll", kData + "/mentor_headings_parts_blank_end.cmp", "an OrCAD Protel2 netlist"},
        // Entries found, but not one with a designator: nothing of them can reach the BOM.
        {"Mentor.dll", kData + "/bom_mixed_board.net", "an OrCAD Mentor EE component file"},
        {"Pads2k.dll", kData + "/bom_mixed_board.net", "an OrCAD PADS 2000 netlist"},
        // Lines with designators, but none of the format's shape: a comment "Cap 100nF" is no
        // Mentor line "REF PART FOOTPRINT,VALUE" nor a PADS part, a Mentor line no Allegro package.
        {"Mentor.dll", kData + "/protel99se_utf8_with_one_stray_byte.net",
         "an OrCAD Mentor EE component file"},
        {"Pads2k.dll", kData + "/protel99se_utf8_with_one_stray_byte.net", "an OrCAD PADS 2000 netlist"},
        {"Allegro.dll", kData + "/mentor_headings_parts_blank_end.cmp", "an OrCAD Allegro netlist"},
        {"Allegro.dll", kData + "/bom_mixed_board.net", "an OrCAD Allegro netlist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.software) + " " + c.file);
        test::ReaderRun run(c.software, c.file);
        expectStopped(run, "no components found in " + c.file + " as " + c.format);
    }
}

// The heading of another format stops the reader even where its lines would make parts (a board's
// "*PART*" lines under the PADS 2000 reader), and the software named reads the file.
TEST(WrongFormat, AFileHeadedAsAnotherFormatNamesTheSoftwareThatReadsIt) {
    test::ScratchDir dir;
    const auto protel2 =
        dir.write("p2.net", "PROTEL NETLIST 2.0\r\n[\r\nDESIGNATOR\r\nR1\r\nFOOTPRINT\r\n0603\r\n"
                            "PARTTYPE\r\n10K\r\n]\r\n");
    const auto allegro = dir.write("a.net", "(NETLIST)\n$PACKAGES\n0603,10K! RES; R1 R2\n$NETS\n$END\n");
    const auto board =
        dir.write("board.asc", "!PADS-POWERPCB-V9.5-MILS! DESIGN DATABASE ASCII FILE 1.0\r\n\r\n"
                               "*PART*       ITEMS\r\nR1 RES0805 1000 2000 0.000 U N 0 -1 0 -1 0\r\n"
                               "*END*     OF ASCII OUTPUT FILE\r\n");
    const auto freepcb = kData + "/pads_pcb_freepcb_value_at_footprint.net";
    const auto dxdesigner = kData + "/pads_pcb_dxdesigner_part_type_at_decal.net";
    const auto pcad = kData + "/pcad_indented_entries.net";
    struct Case {
        const char* software;
        std::string file;
        FileKind kind;
    };
    const Case cases[] = {
        {"Allegro.dll", freepcb, FileKind::PadsNetlist},
        {"Mentor.dll", dxdesigner, FileKind::PadsNetlist},
        {"Protel99se", pcad, FileKind::PcadNetlist},
        {"Altium Designer", protel2.string(), FileKind::Protel2Netlist},
        {"Pcad.dll", allegro.string(), FileKind::AllegroNetlist},
        {"Protel2.dll", freepcb, FileKind::PadsNetlist},
        {"Pads2k.dll", pcad, FileKind::PcadNetlist},
        {"Pads2k.dll", board.string(), FileKind::PadsLayoutBoard},
        {"Allegro.dll", board.string(), FileKind::PadsLayoutBoard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.software) + " " + c.file);
        test::ReaderRun run(c.software, c.file);
        expectStopped(run, looksLike(c.file, c.kind));
        if (c.kind == FileKind::PadsLayoutBoard)
            continue; // a design the PADS host opens, not a netlist
        test::ReaderRun right(std::string(infoOf(c.kind).software), c.file);
        EXPECT_EQ(right.status, Status::Done) << infoOf(c.kind).software;
    }
}

// An empty file, or one of blank lines only, holds no components in any format: it stops as such a
// file does, before any workbook is made.
TEST(WrongFormat, EmptyOrBlankFileStopsWithoutAWorkbookInEveryFormat) {
    test::ScratchDir dir;
    const std::pair<const char*, const char*> formats[] = {
        {"Protel99se", "a Protel 99se netlist"},     {"Altium Designer", "an Altium Designer netlist"},
        {"Allegro.dll", "an OrCAD Allegro netlist"}, {"Mentor.dll", "an OrCAD Mentor EE component file"},
        {"Pcad.dll", "an OrCAD PCAD netlist"},       {"Pads2k.dll", "an OrCAD PADS 2000 netlist"},
        {"Protel2.dll", "an OrCAD Protel2 netlist"},
    };
    for (const auto& [software, format] : formats)
        for (const char* bytes : {"", "\r\n", "  \r\n\t\r\n"}) {
            SCOPED_TRACE(std::string(software) + " \"" + bytes + "\"");
            const auto file = dir.write("blank.net", bytes);
            test::ReaderRun run(software, file);
            expectStopped(run, "no components found in " + file.string() + " as " + format);
        }
}

// The real PADS exports and netlists, given to the netlist readers that are not theirs.
TW_SAMPLE_TEST(WrongFormatSamples, RealPadsFilesNameTheirSoftware) {
    const auto layoutBoard = test::padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLE(layoutBoard);
    struct Case {
        std::filesystem::path file;
        FileKind kind;
    };
    const Case cases[] = {
        {layoutBoard, FileKind::PadsLayoutBoard},
        {test::padsSample("kicad_issue23297_real.asc"), FileKind::PadsLayoutBoard},
        {test::padsSample("kicad_issue23391_synthetic.asc"), FileKind::PadsLayoutBoard},
        {test::padsSample("kicad_issue23540_test_import_real.asc"), FileKind::PadsLayoutBoard},
        {test::padsSample("kicad_issue23855_logic_real.txt"), FileKind::PadsLogicSchematic},
        {test::padsSample("kicad_v52_parttypes_logic_excerpt.txt"), FileKind::PadsLogicSchematic},
        {std::filesystem::path(TALLOWIN_SAMPLES) / "netlists/pads/lepton_TwoStageAmp-pads.out",
         FileKind::PadsNetlist},
    };
    for (const auto& c : cases)
        for (const char* software : {"Allegro.dll", "Mentor.dll", "Protel99se"}) {
            SCOPED_TRACE(std::string(software) + " " + c.file.string());
            test::ReaderRun run(software, c.file);
            expectStopped(run, looksLike(c.file, c.kind));
        }
}

// The command line stops with the message on standard error and exit 1.
TEST(WrongFormatCli, ABoardGivenAsAnAllegroNetlistExitsWithTheSoftwareToChoose) {
    test::ScratchDir dir;
    const auto board =
        dir.write("board.asc", "!PADS-POWERPCB-V9.5-MILS! DESIGN DATABASE ASCII FILE 1.0\r\n"
                               "*PART*       ITEMS\r\nR1 RES0805 1000 2000 0.000 U N 0 -1 0 -1 0\r\n");
    const auto out = dir.file("bom.xlsx");
    const auto r = test::runProcess(TALLOWIN_CLI, {"create-bom", "--software", "Allegro.dll", "--netlist",
                                                   board.string(), "--prefix-mode", "0", "-o", out.string()});
    EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
    EXPECT_NE(r.stdErr.find(board.string() + " looks like a PADS Layout board: choose Layout"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace tw
