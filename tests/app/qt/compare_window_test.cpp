// Compare in the window: after Create BOM, the Compare sheet is the one the workbook window shows,
// with its marks.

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

class CompareWindowTest final : public QObject {
    Q_OBJECT

    // Create BOM on a netlist; the Compare that follows reads an edited copy of it.
    static void createBomToCompare(WindowHarness& h) {
        h.dialogs.answer(question::kNetlist, fixture("compare_design.net"));
        h.dialogs.answer(question::kNetlist, fixture("compare_design_edited_7_line_entries.net"));
        h.dialogs.answer(question::kPrefixMode, "");
        h.window->show();
        h.control<QComboBox>("Combo1")->setEditText("Protel99se");
        h.control<QPushButton>("Command1")->click();
    }

private slots:
    void showsTheCompareSheetWithItsMarks() {
        WindowHarness h;
        createBomToCompare(h);
        h.control<QPushButton>("Compare")->click();
        QCOMPARE(h.dialogs.messages(), std::vector<std::string>{"对比结束!!!"});

        WorkbookWindow& w = h.window->workbookWindow();
        QVERIFY(w.isVisible());
        const auto* sheets = qobject_cast<QTabWidget*>(w.bookTabs()->widget(0));
        QVERIFY(sheets);
        QCOMPARE(sheets->tabText(sheets->currentIndex()), QString("Compare"));
        const SheetView* view = w.sheetView(1, 2);
        QVERIFY(view);
        // R1 heads the BOM block; its value differs from the design's 4K7.
        const auto cell = [&](int row, int col, int role) {
            return view->model()->data(view->model()->index(row - 1, col - 1), role);
        };
        QCOMPARE(cell(2, 2, Qt::DisplayRole).toString(), QString("R1"));
        QCOMPARE(cell(2, 8, Qt::DisplayRole).toString(), QString("4K7"));
        QCOMPARE(cell(2, 8, Qt::BackgroundRole).value<QColor>(), QColor(255, 100, 100));
        QCOMPARE(cell(2, 4, Qt::BackgroundRole).value<QColor>(), QColor(255, 100, 100));
        QVERIFY(!cell(2, 3, Qt::BackgroundRole).isValid());
    }

    // The sheet a command changed is shown, also when the user had put the workbooks away.
    void aMinimisedWorkbookWindowComesBackWithTheResult() {
        WindowHarness h;
        createBomToCompare(h);
        WorkbookWindow& w = h.window->workbookWindow();
        w.setWindowState(w.windowState() | Qt::WindowMinimized);
        h.control<QPushButton>("Compare")->click();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
        // A refusal changes nothing: the workbooks stay where the user put them.
        w.setWindowState(w.windowState() | Qt::WindowMinimized);
        h.control<QComboBox>("Combo1")->setEditText("Altium Designer");
        h.control<QPushButton>("Compare")->click();
        QVERIFY(w.isMinimized());
    }
};

TW_QT_TEST(CompareWindowTest);

} // namespace tw::qt::test

#include "compare_window_test.moc"
