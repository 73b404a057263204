#include "hosts/sheet/text_width.h"

#include "common/utf8.h"
#include "hosts/sheet/cell_format.h"

#include <array>
#include <cstdint>

namespace tw::sheet {
namespace {

// Advances of the printable ASCII characters, space to "~", in 1/2048 em: Calibri's, as its
// metric twin Carlito (which LibreOffice prints Calibri with) gives them.
constexpr std::array<std::uint16_t, 95> kRegular = {
    463,  667,  821,  1020, 1038, 1464, 1397, 452,  621,  621,  1020, 1020, 511,  627,  517,  791,
    1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 548,  548,  1020, 1020, 1020, 949,
    1831, 1185, 1114, 1092, 1260, 1000, 941,  1292, 1276, 516,  653,  1064, 861,  1751, 1322, 1356,
    1058, 1378, 1112, 941,  998,  1314, 1162, 1822, 1063, 998,  959,  628,  791,  628,  1020, 1020,
    596,  981,  1076, 866,  1076, 1019, 625,  964,  1076, 470,  490,  931,  470,  1636, 1076, 1080,
    1076, 1076, 714,  801,  686,  1076, 925,  1464, 887,  927,  809,  644,  943,  644,  1020};
constexpr std::array<std::uint16_t, 95> kBold = {
    463,  667,  898,  1020, 1038, 1493, 1443, 478,  638,  638,  1020, 1020, 528,  627,  547,  880,
    1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 565,  565,  1020, 1020, 1020, 949,
    1840, 1241, 1148, 1084, 1291, 999,  940,  1305, 1292, 546,  678,  1120, 866,  1790, 1349, 1385,
    1090, 1405, 1153, 968,  1014, 1337, 1211, 1856, 1128, 1064, 979,  665,  880,  665,  1020, 1020,
    615,  1011, 1099, 857,  1099, 1031, 648,  971,  1099, 503,  523,  983,  503,  1666, 1099, 1101,
    1099, 1099, 728,  817,  710,  1099, 969,  1526, 941,  970,  814,  704,  973,  704,  1020};

// A digit, the unit of column widths, in both weights.
constexpr double kDigit = 1038;
constexpr double kEm = 2048;
// The widest advance a byte of UTF-8 can take: a bold "W" (a CJK em takes three bytes).
constexpr double kWidestByte = 1856;

// Spreadsheets lay small sizes out on a coarser grid than the font's advances: LibreOffice needs
// up to 1% more room at 9 points. The margin keeps a fitted text on its line.
constexpr double kLayoutMargin = 1.02;

double advance(char32_t c, bool bold) {
    if (c >= 0x20 && c < 0x7F)
        return (bold ? kBold : kRegular)[c - 0x20];
    switch (c) {
    case U'µ':
    case U'μ':
        return 1126;
    case U'Ω':
        return 1360;
    case U'°':
        return 694;
    default:
        break;
    }
    return charColumns(c) > 1 ? kEm : kDigit;
}

} // namespace

double shownWidth(std::string_view text, const CellFormat& format) {
    double units = 0;
    bool ascii = true;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        units += advance(static_cast<unsigned char>(c), format.bold);
    }
    if (!ascii) {
        units = 0;
        for (const char32_t c : decodeUtf8(text))
            units += advance(c, format.bold);
    }
    return units / kDigit * format.fontSize / 11 * kLayoutMargin;
}

double shownWidthBound(std::string_view text, const CellFormat& format) {
    return static_cast<double>(text.size()) * kWidestByte / kDigit * format.fontSize / 11 * kLayoutMargin;
}

} // namespace tw::sheet
