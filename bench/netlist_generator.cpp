#include "netlist_generator.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace tw::bench {
namespace {

struct Kind {
    const char* prefix;
    int weight; // share on a typical board
    std::vector<const char*> values;
    std::vector<const char*> footprints;
};

// GBK bytes: 电解 (electrolytic), 轻触开关 (tact switch), 模块 (module).
const std::vector<Kind> kKinds = {
    {"C",
     34,
     {"100nF", "0.1uF", "10uF", "1uF", "22pF", "4.7nF", "10P", "470uF/16V", "100uF \xB5\xE7\xBD\xE2"},
     {"0603", "0402", "0805", "C1206", "CAP-ELEC-8X10"}},
    {"R",
     36,
     {"10K", "4.7K", "1K", "330R", "22\xA6\xB8", "0R", "100K 1%", "5.1K"},
     {"0603", "R0402", "0805", "1206"}},
    {"U",
     6,
     {"STM32F103C8T6", "AMS1117-3.3", "LM358", "74HC595", "W25Q64JV"},
     {"LQFP48", "SOT-223", "SOIC-8", "TSSOP-16"}},
    {"D", 5, {"1N4148", "SS34", "LED RED", "BZT52C5V1"}, {"SOD-123", "SMA", "0603"}},
    {"L", 3, {"10uH", "4.7uH", "600R@100MHz"}, {"0805", "1210", "0603"}},
    {"Q", 3, {"AO3401", "2N7002", "S8050"}, {"SOT-23", "SOT-23-3"}},
    {"J", 3, {"HDR 1X4", "USB-C", "SWD"}, {"HDR-1X4-2.54", "USB-C-16P", "HDR-2X5"}},
    {"CN", 2, {"DC-005", "FPC-24P"}, {"DC-005", "FPC-24-0.5"}},
    {"SW", 2, {"\xC7\xE1\xB4\xA5\xBF\xAA\xB9\xD8", "SPDT"}, {"SW-TACT-6X6", "SW-SPDT"}},
    {"Y", 1, {"8MHz", "32.768kHz", "25MHz"}, {"HC-49S", "FC-135", "3225"}},
    {"FB", 2, {"600R@100MHz"}, {"0603"}},
    {"TP", 2, {"TP"}, {"TESTPOINT"}},
    {"X", 1, {"ESP-12F \xC4\xA3\xBF\xE9"}, {"MODULE-ESP"}},
};

// One part of a board: designator, footprint, value.
struct GeneratedPart {
    std::string designator, footprint, value;
};

std::vector<GeneratedPart> generateParts(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<int> weights;
    for (const auto& k : kKinds)
        weights.push_back(k.weight);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::vector<std::size_t> next(kKinds.size(), 1);
    std::vector<GeneratedPart> parts;
    parts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = pick(rng);
        const Kind& kind = kKinds[k];
        GeneratedPart p;
        p.designator = kind.prefix + std::to_string(next[k]++);
        p.footprint = kind.footprints[rng() % kind.footprints.size()];
        p.value = kind.values[rng() % kind.values.size()];
        parts.push_back(std::move(p));
    }
    return parts;
}

// A net section as the writer leaves it: pins of every part on a few nets.
void appendNets(std::string& out, const std::vector<GeneratedPart>& parts) {
    for (std::size_t i = 0; i < parts.size(); i += 8) {
        out += "(\r\nNET" + std::to_string(i / 8) + "\r\n";
        for (std::size_t j = i; j < std::min(i + 8, parts.size()); ++j)
            out += parts[j].designator + "-" + std::to_string(1 + j % 2) + "\r\n";
        out += ")\r\n";
    }
}

} // namespace

std::string generateProtel2Netlist(std::size_t n, unsigned seed) {
    const auto parts = generateParts(n, seed);
    std::string out = "PROTEL NETLIST 2.0\r\n";
    out.reserve(n * 560);
    for (const auto& p : parts) {
        out += "[\r\nDESIGNATOR\r\n" + p.designator + "\r\nFOOTPRINT\r\n" + p.footprint + "\r\nPARTTYPE\r\n" +
               p.value + "\r\nDESCRIPTION\r\n" + p.value + "\r\n";
        for (int f = 1; f <= 16; ++f)
            out += "Part Field " + std::to_string(f) + "\r\n*\r\n";
        for (int f = 1; f <= 8; ++f)
            out += "LIBRARYFIELD" + std::to_string(f) + "\r\n\r\n";
        out += "]\r\n";
    }
    appendNets(out, parts);
    return out;
}

std::string protel99seNetlist(const std::vector<GeneratedPart>& parts) {
    std::string out;
    out.reserve(parts.size() * 40);
    for (const auto& p : parts)
        out += "[\r\n" + p.designator + "\r\n" + p.footprint + "\r\n" + p.value + "\r\n\r\n\r\n\r\n]\r\n";
    appendNets(out, parts);
    return out;
}

std::string generateProtel99seNetlist(std::size_t n, unsigned seed) {
    return protel99seNetlist(generateParts(n, seed));
}

std::string generateProtel99seRevision(std::size_t n, unsigned seed) {
    const auto parts = generateParts(n, seed);
    std::vector<GeneratedPart> next;
    next.reserve(parts.size() + parts.size() / 100 + 1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        GeneratedPart p = parts[i];
        switch (i % 100) {
        case 17:
            continue;
        case 3:
        case 53:
            p.value = "2.2K";
            break;
        case 29:
            p.footprint = "1210";
            break;
        case 71:
            next.push_back({"R" + std::to_string(1000000 + i), "0603", "10K"});
            break;
        default:
            break;
        }
        next.push_back(std::move(p));
    }
    return protel99seNetlist(next);
}

std::string generatePadsBoard(std::size_t n, std::size_t moveEvery) {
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
             std::to_string(19050000 + 3810000 * (i % 40) +
                            (moveEvery && i % moveEvery == 0 ? std::size_t{381000} : std::size_t{0})) +
             " " + std::to_string(19050000 + 3810000 * (i / 40)) + (i % 3 ? " 0.000" : " 90.000") + " U " +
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

} // namespace tw::bench
