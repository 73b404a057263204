// "Compare revisions…" on the tool window's context menu: the two files chosen, the diff's
// workbook shown in the workbook window with its fills, and the summary said.

#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/revisions_action.h"
#include "app/qt/sheet_view.h"
#include "app/qt/workbook_window.h"
#include "hosts/sheet/workbook.h"

#include <QAction>
#include <QColor>
#include <QTabWidget>
#include <QTest>

namespace tw::qt::test {
namespace {

// The item of the tool window's context menu, as the menu lists it.
QAction* menuItem(ToolWindow& w) {
    if (w.contextMenuPolicy() != Qt::ActionsContextMenu)
        return nullptr;
    for (QAction* a : w.actions())
        if (a->objectName() == "compareRevisionsAction" &&
            a->text() == QString::fromUtf8("Compare revisions…"))
            return a;
    return nullptr;
}

} // namespace

class RevisionsWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void theResultOpensInTheWorkbookWindow() {
        WindowHarness h;
        h.window->show();
        h.dialogs.answer(kOldRevisionQuestion, fixture("revisions_netlist_rev_a.net"));
        h.dialogs.answer(kNewRevisionQuestion, fixture("revisions_netlist_rev_b_every_kind_of_change.net"));
        QAction* item = menuItem(*h.window);
        QVERIFY(item);
        item->trigger();

        QCOMPARE(
            h.dialogs.messages(),
            std::vector<std::string>{"2 added, 1 removed, 2 changed, 1 replaced; 3 lines new, 2 lines gone"});
        WorkbookWindow& w = h.window->workbookWindow();
        QVERIFY(w.isVisible());
        const auto* sheets = qobject_cast<QTabWidget*>(w.bookTabs()->widget(0));
        QVERIFY(sheets);
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->tabText(sheets->currentIndex()), QString("Changes"));
        QCOMPARE(sheets->tabText(1), QString("Lines"));
        const SheetView* view = w.sheetView(1, 1);
        QVERIFY(view);
        const auto cell = [&](int row, int col, int role) {
            return view->model()->data(view->model()->index(row - 1, col - 1), role);
        };
        // C2's value changed (yellow), R2 was removed (red), R4 added (green).
        QCOMPARE(cell(2, 3, Qt::DisplayRole).toString(), QString("C2"));
        QCOMPARE(cell(2, 2, Qt::BackgroundRole).value<QColor>(), QColor(255, 230, 100));
        QCOMPARE(cell(6, 3, Qt::DisplayRole).toString(), QString("R2"));
        QCOMPARE(cell(6, 2, Qt::BackgroundRole).value<QColor>(), QColor(255, 100, 100));
        QCOMPARE(cell(8, 3, Qt::DisplayRole).toString(), QString("R4"));
        QCOMPARE(cell(8, 2, Qt::BackgroundRole).value<QColor>(), QColor(100, 220, 100));
    }

    void aCancelledChoiceComparesNothing() {
        WindowHarness h;
        h.window->show();
        QAction* item = menuItem(*h.window);
        QVERIFY(item);
        item->trigger(); // the old revision's dialogue cancelled
        h.dialogs.answer(kOldRevisionQuestion, fixture("revisions_netlist_rev_a.net"));
        item->trigger(); // then the new one's
        QVERIFY(h.dialogs.messages().empty());
        QCOMPARE(h.excel.workbookCount(), std::size_t{0});
        QVERIFY(!h.window->workbookWindow().isVisible());
    }

    void aSideThatCannotBeReadIsNamedAndNothingOpens() {
        WindowHarness h;
        h.window->show();
        const std::string missing = fixture("no_such_revision.net");
        h.dialogs.answer(kOldRevisionQuestion, fixture("revisions_netlist_rev_a.net"));
        h.dialogs.answer(kNewRevisionQuestion, missing);
        menuItem(*h.window)->trigger();
        QCOMPARE(h.dialogs.messages().size(), std::size_t{1});
        QVERIFY(h.dialogs.messages()[0].starts_with(missing + ": cannot open"));
        QCOMPARE(h.excel.workbookCount(), std::size_t{0});
    }
};

TW_QT_TEST(RevisionsWindowTest);

} // namespace tw::qt::test

#include "revisions_window_test.moc"
