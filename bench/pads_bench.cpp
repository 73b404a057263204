// PADS Layout on a generated board: load the ASCII file, run the Layout reader with its placement
// report, save the design unchanged.

#include "bench_steps.h"
#include "common/text_file.h"
#include "hosts/pads/pads_hosts.h"
#include "sources/readers.h"

#include <fstream>

namespace tw::bench {

// A V10 BASIC board of n parts in the mix of real boards: resistors and capacitors on both sides,
// ICs, connectors; each part with two labels and its own Value.
std::string generatePadsBoard(std::size_t n) {
    std::string s = "!PADS-POWERPCB-V10.0-BASIC! DESIGN DATABASE ASCII FILE 1.0\r\n*PCB*        GENERAL\r\n"
                    "MAXIMUMLAYER 4\r\n\r\n*PARTDECAL*  ITEMS\r\n\r\n";
    const char* decals[] = {"R0603", "C0402", "SOIC8", "HDR10"};
    const int pins[] = {2, 2, 8, 10};
    for (int d = 0; d < 4; ++d) {
        s += std::string(decals[d]) + "            M 0 0 0 " + std::to_string(pins[d]) + " 1 0 0\r\n";
        for (int p = 0; p < pins[d]; ++p)
            s += "T" + std::to_string(p * 1905000) + " 0 " + std::to_string(p * 1905000) + " 0 " +
                 std::to_string(p + 1) + "\r\n";
        s += d == 3 ? "PAD 0 3\r\n-2 2286000 R 1333500\r\n-1 2286000 R\r\n0 2286000 R\r\n\r\n"
                    : "PAD 0 3\r\n-2 900000 RF 0.000 900000 0 0 0 N\r\n-1 0 R\r\n0 0 R\r\n\r\n";
    }
    s += "*PARTTYPE*   ITEMS\r\n\r\n";
    const char* types[] = {"RES", "CAP", "IC", "CON"};
    for (int d = 0; d < 4; ++d)
        s += std::string(types[d]) + " " + decals[d] + " UND 0 0 0 0 Y\r\n\r\n";
    s += "*PART*       ITEMS\r\n\r\n";
    const char* prefix[] = {"R", "C", "U", "J"};
    std::string values;
    for (std::size_t i = 0; i < n; ++i) {
        const int k = i % 10 < 5 ? 0 : i % 10 < 8 ? 1 : i % 10 < 9 ? 2 : 3;
        const std::string ref = prefix[k] + std::to_string(i + 1);
        s += ref + std::string(ref.size() < 16 ? 16 - ref.size() : 1, ' ') + types[k] + " " +
             std::to_string(19050000 + 3810000 * (i % 40)) + " " +
             std::to_string(19050000 + 3810000 * (i / 40)) + (i % 3 ? " 0.000" : " 90.000") + " U " +
             (i % 2 ? "M" : "N") + " 0 -1 0 -1 2\r\n";
        s += "VALUE           0           0   0.000  1     1500000      150000 N   LEFT   DOWN\r\n"
             "Regular <Romansim Stroke Font>\r\nRef.Des.\r\n"
             "VALUE           0    -1350000   0.000  1     1500000      150000 N   LEFT     UP\r\n"
             "Regular <Romansim Stroke Font>\r\nValue\r\n";
        values += "PART " + ref + "\r\n{\r\nValue " + std::to_string(10 * (i % 97 + 1)) + (k < 2 ? "K" : "") +
                  "\r\n\"Manufacturer #1\" Yageo\r\n}\r\n";
    }
    s += "\r\n*MISC*      MISCELLANEOUS PARAMETERS\r\n\r\nATTRIBUTE VALUES\r\n{\r\n" + values + "}\r\n\r\n";
    s += "*END*     OF ASCII OUTPUT FILE\r\n";
    return s;
}

// A run for the benchmark's list (bench_steps.cpp).
void runPadsLayout(const Input& input) {
    const auto file = input.folder / ("board-" + std::to_string(input.parts) + ".asc");
    const std::string bytes = generatePadsBoard(input.parts);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    Session session(input);
    pads::PadsHosts& pads = *session.workspace.pads();
    const double load = timeIt([&] {
        pads.layout.quit();
        pads.layout.start();
        pads.layout.open(file);
    });
    session.dialogs.answer("placement-report", "yes");
    session.dialogs.answer("mirror-bottom", "yes");
    const double reader = timeIt([&] { Layout(session.ctx); });
    const auto out = input.folder / "board-saved.asc";
    const double save = timeIt([&] { pads.layout.activeDocument()->saveAs(out); });
    std::printf(
        "PADS Layout, %zu parts (%zu bytes): load %.4f s, Layout reader with reports %.4f s, save %.4f s\n",
        input.parts, bytes.size(), load, reader, save);
}

} // namespace tw::bench
