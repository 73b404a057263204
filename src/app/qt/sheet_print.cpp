#include "app/qt/sheet_print.h"

#include "app/qt/fonts.h"
#include "app/qt/qt_text.h"
#include "hosts/sheet/page_layout.h"
#include "hosts/sheet/page_setup.h"
#include "hosts/sheet/worksheet.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace tw::qt {
namespace {

// The workbook format's default margins, in points: 0.7 inch left and right, 0.75 inch top and
// bottom, the header and footer 0.3 inch from the paper's edge.
constexpr double kSideMargin = 50.4;
constexpr double kTopMargin = 54;
constexpr double kHeaderMargin = 21.6;
constexpr double kPadding = 2; // between a cell's edge and its text
constexpr double kHeaderFontSize = 9;
constexpr double kThinLine = 0.5, kMediumLine = 1.25;

// A column width in characters as points, as the page layout counts it: its pixels at the
// default font (7 a digit and 5 of margin) at 96 to the inch.
double columnPoints(double width) {
    return width <= 0 ? 0 : std::floor(width * 7 + 5) * 0.75;
}

// One line of text at a font size, in points: 15 for the default 11.
double lineHeight(double fontSize) {
    return std::ceil((fontSize > 0 ? fontSize : 11) * 15 / 11 * 4) / 4;
}

sheet::PageSetup setupOf(const sheet::Worksheet& ws) {
    if (const auto& s = ws.pageSetup())
        return *s;
    return {sheet::localePaper(), 0, {}, {}};
}

QFont cellFont(const sheet::CellFormat& f, double scale) {
    return printFont((f.fontSize > 0 ? f.fontSize : 11) * scale, f.bold);
}

QColor packedColor(std::uint32_t c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// A spreadsheet breaks a wrapped text between words, and inside a word longer than the cell.
QTextOption cellText(Qt::Alignment alignment, bool wrap) {
    QTextOption o(alignment);
    o.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return o;
}

int wrappedLineCount(const QString& text, const QFont& font, double width, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.setTextOption(cellText(Qt::AlignLeft, true));
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

// The sheet's print area laid out in points: where each column starts, how tall each row is,
// which cells merges hide, and the rows of each page.
class SheetPages {
public:
    // The sheet has a print area.
    SheetPages(const sheet::Worksheet& ws, QPrinter& printer) : m_setup(setupOf(ws)) {
        const sheet::PageLayout layout = sheet::pageLayout(ws, m_setup);
        m_area = *layout.printArea;
        m_left.push_back(0);
        for (std::size_t c = m_area.first.col; c <= m_area.last.col; ++c)
            m_left.push_back(m_left.back() + columnPoints(ws.columnWidth(c)));
        // Looked through rather than spread over their cells: a merge may be as large as the sheet.
        for (const RangeRef& m : ws.merges())
            if (m.rows() > 1 || m.cols() > 1)
                m_merges.push_back(m);
        const double perPoint = printer.resolution() / 72.0;
        for (std::size_t r = m_area.first.row; r <= m_area.last.row; ++r) {
            double height =
                r <= ws.storedRows() && ws.storedCols(r) > 0 ? 0 : lineHeight(ws.sheetFormat().fontSize);
            for (std::size_t c = m_area.first.col; c <= std::min(m_area.last.col, ws.storedCols(r)); ++c) {
                const sheet::CellFormat& f = ws.format(r, c);
                height = std::max(height, lineHeight(f.fontSize));
                const QString text = toQt(ws.displayText(r, c));
                if (!f.wrap || text.isEmpty() || !ws.value(r, c).isText() || mergeAt(r, c))
                    continue;
                const double width = (columnPoints(ws.columnWidth(c)) - 2 * kPadding) * perPoint;
                const int lines = wrappedLineCount(text, cellFont(f, 1), std::max(1.0, width), &printer);
                height = std::max(height, lines * lineHeight(f.fontSize));
            }
            if (const auto fixed = layout.rowHeights.find(r); fixed != layout.rowHeights.end())
                height = std::max(height, fixed->second);
            m_height[r] = height;
        }
        if (m_setup.titleRows > 0 && m_area.first.row == 1)
            m_titles = std::min(m_setup.titleRows, m_area.last.row);
    }

    const sheet::PageSetup& setup() const { return m_setup; }
    double width() const { return m_left.back(); }
    double height(std::size_t row) const { return m_height.at(row); }
    double left(std::size_t col) const { return m_left[col - m_area.first.col]; }
    const RangeRef& area() const { return m_area; }
    std::size_t titleRows() const { return m_titles; }
    const RangeRef* mergeAt(std::size_t row, std::size_t col) const {
        for (const RangeRef& m : m_merges)
            if (row >= m.first.row && row <= m.last.row && col >= m.first.col && col <= m.last.col)
                return &m;
        return nullptr;
    }

    // The first and last row of each page when a page holds room points of rows.
    std::vector<std::pair<std::size_t, std::size_t>> pages(double room) const {
        double titles = 0;
        for (std::size_t r = 1; r <= m_titles; ++r)
            titles += height(r);
        std::vector<std::pair<std::size_t, std::size_t>> out;
        for (std::size_t r = m_area.first.row; r <= m_area.last.row;) {
            // Pages after the first start with the title rows.
            const bool repeats = !out.empty() && r > m_titles;
            const double body = room - (repeats ? titles : 0);
            const std::size_t first = r;
            double used = 0;
            while (r <= m_area.last.row && (r == first || used + height(r) <= body))
                used += height(r++);
            out.emplace_back(first, r - 1);
        }
        return out;
    }

private:
    sheet::PageSetup m_setup;
    RangeRef m_area;
    std::vector<double> m_left; // points from the area's left edge, one past the last column
    std::map<std::size_t, double> m_height;
    std::vector<RangeRef> m_merges;
    std::size_t m_titles = 0;
};

// Draws the rows of one page, from top, at scale points to a point of the sheet, k device pixels
// to a point.
class PageDrawer {
public:
    PageDrawer(QPainter& painter, const sheet::Worksheet& ws, const SheetPages& pages, QPointF origin,
               double scale, double k)
        : m_p(painter), m_ws(ws), m_pages(pages), m_origin(origin), m_scale(scale), m_k(k) {}

    void draw(const std::vector<std::size_t>& rows) {
        double y = 0;
        for (const std::size_t r : rows) {
            m_top[r] = y;
            y += m_pages.height(r);
        }
        m_rows = rows;
        for (const bool borders : {false, true})
            for (const std::size_t r : rows)
                for (std::size_t c = m_pages.area().first.col; c <= m_pages.area().last.col; ++c)
                    cell(r, c, borders);
    }

private:
    // A cell's box in device pixels; a merge's top-left cell spans the merge's columns and as many
    // of its rows as follow on this page.
    QRectF box(std::size_t row, std::size_t col, const RangeRef* merge) const {
        std::size_t lastCol = col;
        double height = m_pages.height(row);
        if (merge) {
            lastCol = std::min(merge->last.col, m_pages.area().last.col);
            const auto at = std::find(m_rows.begin(), m_rows.end(), row);
            for (auto next = at + 1;
                 next != m_rows.end() && *next == *(next - 1) + 1 && *next <= merge->last.row; ++next)
                height += m_pages.height(*next);
        }
        const double right = lastCol < m_pages.area().last.col ? m_pages.left(lastCol + 1) : m_pages.width();
        const double x = m_pages.left(col);
        return {m_origin.x() + x * m_scale * m_k, m_origin.y() + m_top.at(row) * m_scale * m_k,
                (right - x) * m_scale * m_k, height * m_scale * m_k};
    }

    // True when the row drawn just above this one on the page is the sheet's row above it.
    bool continuesAbove(std::size_t row) const {
        const auto at = std::find(m_rows.begin(), m_rows.end(), row);
        return at != m_rows.begin() && at != m_rows.end() && *(at - 1) + 1 == row;
    }

    void cell(std::size_t row, std::size_t col, bool borders) {
        const RangeRef* merge = m_pages.mergeAt(row, col);
        // A merge is drawn from its first cell, or where it goes on at the top of a page.
        if (merge && (merge->first.col != col || (row > merge->first.row && continuesAbove(row))))
            return;
        const sheet::CellFormat& f =
            m_ws.format(merge ? merge->first.row : row, merge ? merge->first.col : col);
        const QRectF r = box(row, col, merge);
        if (borders)
            return drawBorders(f, r);
        if (f.fill)
            m_p.fillRect(r, packedColor(*f.fill));
        const std::size_t valueRow = merge ? merge->first.row : row;
        const QString text = toQt(m_ws.displayText(valueRow, col));
        if (text.isEmpty() || (merge && merge->first.row != row))
            return;
        const Value& v = m_ws.value(valueRow, col);
        const Qt::Alignment across = v.isNumber() ? Qt::AlignRight
                                     : v.isBool() ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
        m_p.save();
        m_p.setClipRect(r);
        m_p.setFont(cellFont(f, m_scale));
        m_p.setPen(packedColor(f.fontColor));
        const double pad = kPadding * m_scale * m_k;
        m_p.drawText(r.adjusted(pad, 0, -pad, 0), text,
                     cellText(across | Qt::AlignBottom, f.wrap && v.isText()));
        m_p.restore();
    }

    void drawBorders(const sheet::CellFormat& f, const QRectF& r) {
        const auto line = [&](sheet::Line kind, QPointF a, QPointF b) {
            if (kind == sheet::Line::None)
                return;
            m_p.setPen(QPen(Qt::black, (kind == sheet::Line::Thin ? kThinLine : kMediumLine) * m_k));
            m_p.drawLine(a, b);
        };
        line(f.top, r.topLeft(), r.topRight());
        line(f.bottom, r.bottomLeft(), r.bottomRight());
        line(f.left, r.topLeft(), r.bottomLeft());
        line(f.right, r.topRight(), r.bottomRight());
    }

    QPainter& m_p;
    const sheet::Worksheet& m_ws;
    const SheetPages& m_pages;
    QPointF m_origin;
    double m_scale, m_k;
    std::map<std::size_t, double> m_top; // points from the page's first row
    std::vector<std::size_t> m_rows;
};

void drawHeader(QPainter& p, const HeaderTexts& texts, QRectF line) {
    p.setFont(printFont(kHeaderFontSize));
    p.setPen(Qt::black);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, texts.left);
    p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, texts.centre);
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, texts.right);
}

} // namespace

bool hasPrintArea(const sheet::Worksheet& ws) {
    return sheet::pageLayout(ws, setupOf(ws)).printArea.has_value();
}

void preparePrinter(QPrinter& printer, const sheet::Worksheet& ws) {
    const sheet::PageSetup setup = setupOf(ws);
    printer.setPageSize(QPageSize(setup.paper == sheet::Paper::Letter ? QPageSize::Letter : QPageSize::A4));
    printer.setPageOrientation(sheet::pageLayout(ws, setup).landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    // The margins are the sheet's own, drawn from the paper's edge.
    printer.setFullPage(true);
    printer.setDocName(toQt(ws.name()));
}

HeaderTexts headerTexts(const QString& codes, const QString& sheetName, const PrintNames& names, int page,
                        int pages) {
    HeaderTexts out;
    QString* section = &out.centre; // a text before any section code is centred
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (codes[i] != '&' || i + 1 == codes.size()) {
            *section += codes[i];
            continue;
        }
        const QChar code = codes[++i];
        switch (code.toUpper().unicode()) {
        case 'L':
            section = &out.left;
            break;
        case 'C':
            section = &out.centre;
            break;
        case 'R':
            section = &out.right;
            break;
        case 'P':
            *section += QString::number(page);
            break;
        case 'N':
            *section += QString::number(pages);
            break;
        case 'A':
            *section += sheetName;
            break;
        case 'F':
            *section += names.file;
            break;
        case 'D':
            *section += names.date;
            break;
        case 'T':
            *section += QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
            break;
        case '&':
            *section += '&';
            break;
        case '"': // a font: &"Arial,Bold"
            while (i + 1 < codes.size() && codes[i + 1] != '"')
                ++i;
            ++i;
            break;
        case 'K': // a colour: &KFF0000
            i += 6;
            break;
        default:
            // A font size (&12) or a style switch (&B, &I, &U ...): how, not what, it prints.
            while (code.isDigit() && i + 1 < codes.size() && codes[i + 1].isDigit())
                ++i;
            break;
        }
    }
    return out;
}

int printSheet(QPrinter& printer, QPainter& painter, const sheet::Worksheet& ws, const PrintNames& names) {
    if (!hasPrintArea(ws))
        return 0;
    const SheetPages sheet(ws, printer);
    const double k = printer.resolution() / 72.0;
    const QRectF paper = printer.pageLayout().fullRectPoints();
    const double across = paper.width() - 2 * kSideMargin, down = paper.height() - 2 * kTopMargin;
    // One page wide, as the sheet is set up to print.
    const double scale = std::min(1.0, across / std::max(1.0, sheet.width()));
    const auto pages = sheet.pages(down / scale);
    const int count = static_cast<int>(pages.size());
    const QString name = toQt(ws.name());
    for (std::size_t n = 0; n < pages.size(); ++n) {
        if (n > 0)
            printer.newPage();
        std::vector<std::size_t> rows;
        if (pages[n].first > sheet.titleRows())
            for (std::size_t r = 1; r <= sheet.titleRows(); ++r)
                rows.push_back(r);
        for (std::size_t r = pages[n].first; r <= pages[n].second; ++r)
            rows.push_back(r);
        PageDrawer(painter, ws, sheet, QPointF(kSideMargin * k, kTopMargin * k), scale, k).draw(rows);
        const QRectF header(kSideMargin * k, kHeaderMargin * k, across * k,
                            (kTopMargin - kHeaderMargin) * k / 2);
        const QRectF footer(kSideMargin * k, (paper.height() - kHeaderMargin) * k - header.height(),
                            across * k, header.height());
        const int page = static_cast<int>(n) + 1;
        drawHeader(painter, headerTexts(toQt(sheet.setup().header), name, names, page, count), header);
        drawHeader(painter, headerTexts(toQt(sheet.setup().footer), name, names, page, count), footer);
    }
    return count;
}

} // namespace tw::qt
