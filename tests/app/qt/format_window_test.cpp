// Format BOM in the window: the Special BOM in front of the BOM Create BOM made, and the Layout
// board BOM of a board that PADS Layout opens in the design window when none was open.

#include "app/qt/design_window.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/sheet_view.h"
#include "app/qt/workbook_window.h"

#include <QColor>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tw::qt::test {

class FormatWindowTest final : public QObject {
    Q_OBJECT

    static QStringList tabs(const QTabWidget& sheets) {
        QStringList out;
        for (int i = 0; i < sheets.count(); ++i)
            out << sheets.tabText(i);
        return out;
    }

private slots:
    void printableBomInFrontOfTheBomCreateBomMade() {
        WindowHarness h;
        h.dialogs.answer(question::kConfirmWorkbook, "yes");
        h.createBomFrom(fixture("compare_design.net"));
        h.control<QComboBox>("Combo1")->setEditText("");
        h.control<QPushButton>("Command5")->click();

        WorkbookWindow& w = h.window->workbookWindow();
        QVERIFY(w.isVisible());
        const auto* sheets = qobject_cast<QTabWidget*>(w.bookTabs()->widget(0));
        QVERIFY(sheets);
        QCOMPARE(tabs(*sheets), (QStringList{"Special BOM", "BOM Report", "List Report", "Change Report"}));
        QCOMPARE(sheets->tabText(sheets->currentIndex()), QString("Special BOM"));
        const SheetView* view = w.sheetView(1, 1);
        QVERIFY(view);
        const auto cell = [&](int row, int col, int role) {
            return view->model()->data(view->model()->index(row - 1, col - 1), role);
        };
        QCOMPARE(cell(1, 5, Qt::DisplayRole).toString(), QString("Name"));
        // Row 2 is the BOM's first class row: no designators, so it is marked.
        QCOMPARE(cell(2, 1, Qt::BackgroundRole).value<QColor>(), QColor(255, 100, 100));
    }

    void boardBomOpensTheBoardItAsksFor() {
        ScriptedDialogs dialogs;
        FixedPlatform platform{pathFromQt(QDir::tempPath())};
        Workspace workspace{dialogs, platform};
        ToolWindow window(workspace);
        dialogs.answer(question::kDesign, fixture("pads_layout_smd_and_dip_on_both_sides.asc"));
        dialogs.answer(question::kSplitByLayer, "no");
        dialogs.answer(question::kKeepPartType, "yes");
        window.show();
        window.findChild<QComboBox*>("Combo1")->setEditText("Layout");
        window.findChild<QPushButton*>("Command5")->click();

        QVERIFY(window.layoutWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.layoutWindow()));
        WorkbookWindow& books = window.workbookWindow();
        QVERIFY(books.isVisible());
        const auto* sheets = qobject_cast<QTabWidget*>(books.bookTabs()->widget(0));
        QVERIFY(sheets);
        QCOMPARE(tabs(*sheets), (QStringList{"BOM Report", "List Report", "Change Report"}));
        QCOMPARE(sheets->tabText(sheets->currentIndex()), QString("BOM Report"));
        const SheetView* view = books.sheetView(1, 1);
        QVERIFY(view);
        QCOMPARE(view->model()->data(view->model()->index(1, 0), Qt::DisplayRole).toString(),
                 QString("SMT Part:"));
        books.discardAndClose();
        window.layoutWindow()->discardAndClose();
    }
};

TW_QT_TEST(FormatWindowTest);

} // namespace tw::qt::test

#include "format_window_test.moc"
