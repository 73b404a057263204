// "Save assembly view…" on the context menus of the tool window and of the board's window: the
// running board's page, its lines from the open BOM workbook when there is one.

#include "app/qt/assembly_view_action.h"
#include "app/qt/design_window.h"
#include "app/qt/pads_plan.h"
#include "hosts/pads/pads_hosts.h"
#include "qt_test_registry.h"
#include "qt_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace tw::qt::test {
namespace {

QString pageText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool hasAssemblyAction(const QWidget* w) {
    for (const QAction* a : w->actions())
        if (a->objectName() == "assemblyViewAction" && a->text() == QString::fromUtf8("Save assembly view…"))
            return w->contextMenuPolicy() == Qt::ActionsContextMenu;
    return false;
}

// "Save assembly view…" picked from the tool window's context menu, the page's file chosen in its
// dialogue; false when the menu had no such entry.
bool saveFromContextMenu(PadsWindowHarness& h, const QString& page) {
    h.window->fileQuestions.assemblyViewPage = [page](QWidget*, const QString&) { return page; };
    h.window->show();
    if (!QTest::qWaitForWindowExposed(h.window.get()))
        return false;
    return pickFromContextMenu(h.window.get(), QPoint(10, 10), QString::fromUtf8("Save assembly view…"));
}

} // namespace

class AssemblyViewWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void onTheContextMenusOfTheToolAndBoardWindows() {
        PadsWindowHarness h;
        QVERIFY(hasAssemblyAction(h.window.get()));
        QVERIFY(hasAssemblyAction(h.window->layoutWindow()->table()));
        QVERIFY(hasAssemblyAction(h.window->layoutWindow()->plan()));
        QVERIFY(h.window->logicWindow()->plan()->actions().isEmpty());
    }

    void savesTheRunningBoardWithTheWorkbooksLines() {
        PadsWindowHarness h;
        h.pads.layout.start();
        h.pads.layout.open(fixture("pads_layout_smd_and_dip_on_both_sides.asc"));
        QTemporaryDir dir;
        const QString page = dir.filePath("board.html");
        QVERIFY(saveFromContextMenu(h, page));
        QVERIFY(pageText(page).contains("pads_layout_smd_and_dip_on_both_sides.asc"));
        QVERIFY(h.dialogs.messages().back().find("Create BOM's") != std::string::npos);

        // With Create BOM's workbook open and a value edited there, the page shows the edit.
        h.dialogs.answer("placement-report", "no");
        h.window->findChild<QComboBox*>("Combo1")->setEditText("Layout");
        h.window->findChild<QPushButton*>("Command1")->click();
        QVERIFY(h.workspace.excel().activeWorkbook());
        h.workspace.excel().activeWorkbook()->sheet(1).setValue(3, 2, Value("EDITED-VALUE"));
        QVERIFY(saveFromContextMenu(h, page));
        QVERIFY(pageText(page).contains("EDITED-VALUE"));
        QVERIFY(h.dialogs.messages().back().find("BOM Report") != std::string::npos);
    }

    void aBoardWithoutPartsSaysSoAndWritesNothing() {
        PadsWindowHarness h;
        h.pads.layout.start();
        h.pads.layout.open(fixture("pads_layout_without_parts.asc"));
        QTemporaryDir dir;
        const QString page = dir.filePath("empty.html");
        QVERIFY(saveFromContextMenu(h, page));
        QVERIFY(!QFile::exists(page));
        QVERIFY(h.dialogs.messages().back().find("no parts") != std::string::npos);
    }
};

TW_QT_TEST(AssemblyViewWindowTest);

} // namespace tw::qt::test

#include "assembly_view_window_test.moc"
