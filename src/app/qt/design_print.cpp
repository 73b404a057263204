#include "app/qt/design_print.h"

#include "app/qt/qt_text.h"
#include "hosts/sheet/page_setup.h"

#include <QAbstractItemModel>

#include <algorithm>

namespace tw::qt {
namespace {

constexpr double kFontSize = 9;
const std::uint32_t kHeadingFill = sheet::rgb(220, 220, 220);
// The widest a column is made: a long attribute wraps rather than pushing the rest off the page.
constexpr double kWidestColumn = 40;

} // namespace

sheet::Worksheet tableSheet(const QAbstractItemModel& table, const std::string& name,
                            const std::string& designName) {
    sheet::Worksheet ws(name);
    const int rows = table.rowCount(), cols = table.columnCount();
    if (cols == 0)
        return ws;
    for (int c = 0; c < cols; ++c)
        ws.storeValue(1, static_cast<std::size_t>(c) + 1,
                      Value(fromQt(table.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString())));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (const QString text = table.data(table.index(r, c), Qt::DisplayRole).toString();
                !text.isEmpty())
                ws.storeValue(static_cast<std::size_t>(r) + 2, static_cast<std::size_t>(c) + 1,
                              Value(fromQt(text)));
    const RangeRef all{{1, 1}, {static_cast<std::size_t>(rows) + 1, static_cast<std::size_t>(cols)}};
    sheet::Range block = ws.range(all);
    block.setNumberFormat("@");
    block.setFontSize(kFontSize);
    block.setBorders();
    block.setWrap(true);
    sheet::Range headings = ws.range(1, 1, 1, static_cast<std::size_t>(cols));
    headings.setBold(true);
    headings.setFill(kHeadingFill);
    ws.autoFitColumns(all);
    for (std::size_t c = 1; c <= static_cast<std::size_t>(cols); ++c)
        ws.setColumnWidth(c, std::min(ws.columnWidth(c), kWidestColumn));
    ws.setPageSetup(sheet::printSetup(designName));
    return ws;
}

} // namespace tw::qt
