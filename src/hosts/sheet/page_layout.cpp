#include "hosts/sheet/page_layout.h"

#include "hosts/sheet/text_width.h"
#include "hosts/sheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace tw::sheet {
namespace {

// Paper widths in inches, less the workbook's default left and right margins of 0.7 inches, at 96
// pixels to the inch: what a portrait page prints across.
double portraitPixels(Paper p) {
    const double inches = p == Paper::Letter ? 8.5 : 210 / 25.4;
    return (inches - 1.4) * 96;
}

// A column width in characters as the pixels it takes at the default font.
double columnPixels(double width) {
    return width <= 0 ? 0 : std::floor(width * 7 + 5);
}

// One line of a text in points, at a font size: 15 for the default 11.
double lineHeight(double fontSize) {
    return std::ceil(fontSize * 15 / 11 * 4) / 4;
}

// Excel's tallest row.
constexpr double kMaxRowHeight = 409;

// The room a column gives its text, in characters of the default font: the margins the auto fit
// adds are not for text.
constexpr double kCellMargin = 0.71;
// A text the auto fit made exactly as wide as its column, rounded, still fits.
constexpr double kFitSlack = 0.05;

std::uint64_t cellKey(std::size_t row, std::size_t col) {
    return (static_cast<std::uint64_t>(row) << 16) | col;
}

} // namespace

std::size_t wrappedLines(std::string_view text, double width, const CellFormat& format) {
    const double room = std::max(1.0, width - kCellMargin);
    if (shownWidthBound(text, format) <= room + kFitSlack && text.find('\n') == std::string_view::npos)
        return 1;
    std::size_t lines = 1;
    double used = 0;
    auto place = [&](std::string_view piece) {
        double w = shownWidth(piece, format);
        if (used > 0 && used + w > room + kFitSlack) {
            ++lines;
            used = 0;
        }
        for (; w > room + kFitSlack; w -= room)
            ++lines;
        used += w;
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            place(text.substr(from, i - from));
            ++lines;
            used = 0;
            from = i + 1;
        } else if (text[i] == ',' || text[i] == ' ') {
            place(text.substr(from, i + 1 - from));
            from = i + 1;
        }
    }
    place(text.substr(from));
    return lines;
}

PageLayout pageLayout(const Worksheet& ws, const PageSetup& setup) {
    PageLayout out;
    std::size_t lastRow = 0, lastCol = 0;
    for (std::size_t r = 1; r <= ws.storedRows(); ++r)
        for (std::size_t c = 1; c <= ws.storedCols(r); ++c)
            if (!ws.value(r, c).isEmpty()) {
                lastRow = std::max(lastRow, r);
                lastCol = std::max(lastCol, c);
            }
    std::unordered_set<std::uint64_t> merged;
    for (const RangeRef& m : ws.merges()) {
        lastRow = std::max(lastRow, m.last.row);
        lastCol = std::max(lastCol, m.last.col);
        for (std::size_t r = m.first.row; r <= m.last.row; ++r)
            for (std::size_t c = m.first.col; c <= m.last.col; ++c)
                merged.insert(cellKey(r, c));
    }
    if (lastRow == 0)
        return out;
    out.printArea = RangeRef{{1, 1}, {lastRow, lastCol}};

    double pixels = 0;
    for (std::size_t c = 1; c <= lastCol; ++c)
        pixels += columnPixels(ws.columnWidth(c));
    out.landscape = pixels > portraitPixels(setup.paper);

    // A merged cell spreads its lines over its rows; only single cells set a row's height.
    for (std::size_t r = 1; r <= std::min(lastRow, ws.storedRows()); ++r) {
        double height = 0;
        bool wraps = false;
        for (std::size_t c = 1; c <= ws.storedCols(r); ++c) {
            const auto v = ws.peek(r, c);
            if (v.kind == Value::Kind::Empty || merged.contains(cellKey(r, c)))
                continue;
            const CellFormat& f = ws.format(r, c);
            // Only a text runs over its lines: a number or truth value shows on one.
            const std::size_t lines =
                f.wrap && v.kind == Value::Kind::Text ? wrappedLines(v.text, ws.columnWidth(c), f) : 1;
            wraps = wraps || lines > 1;
            height = std::max(height, static_cast<double>(lines) * lineHeight(f.fontSize));
        }
        // A row of a larger font is given its height too: with its cells wrapped, a spreadsheet
        // leaves it at the default and cuts the text's top.
        if (wraps || height > kDefaultRowHeight)
            out.rowHeights[r] = std::min(height, kMaxRowHeight);
    }
    return out;
}

} // namespace tw::sheet
