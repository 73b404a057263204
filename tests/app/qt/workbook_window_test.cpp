// The workbook window: what a Create BOM leaves, as a spreadsheet shows it, and the File menu.

#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/sheet_model.h"
#include "app/qt/sheet_view.h"
#include "app/qt/workbook_window.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tw::qt::test {
namespace {

QStringList tabTexts(const QTabWidget* tabs) {
    QStringList out;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

QTabWidget* sheetTabs(WorkbookWindow& w, int book) {
    return qobject_cast<QTabWidget*>(w.bookTabs()->widget(book));
}

QVariant cell(const SheetView* view, int row, int col, int role) {
    return view->model()->data(view->model()->index(row - 1, col - 1), role);
}

QColor packed(std::uint32_t c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// Create BOM on the small Protel 99se fixture, answered by script.
void createBom(WindowHarness& h) {
    h.createBomFrom(fixture("qt_protel99se_four_parts.net"));
}

} // namespace

class WorkbookWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void showsCreateBomResult() {
        WindowHarness h;
        createBom(h);
        QVERIFY2(h.dialogs.messages().empty(),
                 h.dialogs.messages().empty() ? "" : h.dialogs.messages()[0].c_str());
        WorkbookWindow& w = h.window->workbookWindow();
        QVERIFY(h.excel.running());
        QVERIFY(w.isVisible());
        QCOMPARE(w.bookTabs()->count(), 1);
        QCOMPARE(tabTexts(sheetTabs(w, 0)), (QStringList{"BOM Report", "List Report", "Change Report"}));

        const sheet::Worksheet& bom = h.excel.workbook(1).sheet(1);
        const SheetView* view = w.sheetView(1, 1);
        QVERIFY(view);
        QCOMPARE(cell(view, 1, 1, Qt::DisplayRole).toString(), QString("No"));
        QVERIFY(cell(view, 1, 1, Qt::FontRole).value<QFont>().bold());
        QVERIFY(bom.format(1, 1).fill);
        QCOMPARE(cell(view, 1, 1, Qt::BackgroundRole).value<QColor>(), packed(*bom.format(1, 1).fill));
        QCOMPARE(cell(view, 1, 5, Qt::DisplayRole).toString(), QString("Name"));
        QCOMPARE(cell(view, 1, 1, SheetModel::kFilterRole).toBool(), true);
        QCOMPARE(cell(view, 1, 5, SheetModel::kFilterRole).toBool(), true);
        QCOMPARE(cell(view, 2, 1, SheetModel::kFilterRole).toBool(), false);
        QCOMPARE(cell(view, 1, 6, SheetModel::kFilterRole).toBool(), false);
        QCOMPARE(cell(view, 2, 1, Qt::FontRole).value<QFont>().pointSizeF(), bom.format(2, 1).fontSize);
        // Group rows carry no fill; the plain font is not bold.
        QCOMPARE(cell(view, 3, 2, Qt::FontRole).value<QFont>().bold(), bom.format(3, 2).bold);

        const SheetView* list = w.sheetView(1, 2);
        QCOMPARE(cell(list, 1, 5, Qt::DisplayRole).toString(), QString("Designator"));
        QCOMPARE(cell(list, 2, 5, Qt::DisplayRole).toString(), QString("C1"));
        QCOMPARE(cell(list, 5, 2, Qt::DisplayRole).toString(), QString("运放LM358"));
        QCOMPARE(cell(list, 2, 1, Qt::DisplayRole).toString(), QString("1"));
        QCOMPARE(cell(list, 1, 1, Qt::BackgroundRole).value<QColor>(), QColor(255, 100, 100));
    }

    // The sheet the user picks is the active sheet the commands read.
    // A command that leaves the workbooks alone (Find) leaves each sheet where the user scrolled
    // it; a sheet in a tab behind comes back in its place when shown.
    void sheetsKeepTheirScrollAcrossCommands() {
        WindowHarness h;
        h.createBomFrom(TALLOWIN_EXAMPLES "/board.net");
        WorkbookWindow& w = h.window->workbookWindow();
        w.resize(600, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.sheetView(1, 1)->verticalScrollBar()->maximum() > 10);
        w.sheetView(1, 1)->verticalScrollBar()->setValue(10);
        sheetTabs(w, 0)->setCurrentIndex(1);
        w.sheetView(1, 2)->verticalScrollBar()->setValue(7);
        sheetTabs(w, 0)->setCurrentIndex(0);
        h.control<QComboBox>("Combo1")->setEditText("");
        QTest::keyClick(h.control<QLineEdit>("Text1"), Qt::Key_Return);
        QCOMPARE(w.sheetView(1, 1)->verticalScrollBar()->value(), 10);
        sheetTabs(w, 0)->setCurrentIndex(1);
        QCOMPARE(w.sheetView(1, 2)->verticalScrollBar()->value(), 7);
        w.discardAndClose();
    }

    void activeSheetFollowsTab() {
        WindowHarness h;
        createBom(h);
        WorkbookWindow& w = h.window->workbookWindow();
        sheetTabs(w, 0)->setCurrentIndex(1);
        QCOMPARE(h.excel.workbook(1).activeIndex(), std::size_t(2));
        h.excel.workbook(1).activate(3);
        h.window->refreshWorkbooks();
        QCOMPARE(sheetTabs(w, 0)->currentIndex(), 2);
    }

    void activeWorkbookFollowsTab() {
        WindowHarness h;
        h.excel.start();
        h.excel.addWorkbook();
        h.excel.addWorkbook();
        WorkbookWindow& w = h.window->workbookWindow();
        w.refresh();
        QCOMPARE(tabTexts(w.bookTabs()), (QStringList{"Book1", "Book2"}));
        QCOMPARE(w.bookTabs()->currentIndex(), 1);
        w.bookTabs()->setCurrentIndex(0);
        QCOMPARE(h.excel.activeWorkbook(), &h.excel.workbook(1));
    }

    // Values as a spreadsheet shows them, and the layout a sheet asks for.
    void drawsSheetLayout() {
        WindowHarness h;
        h.excel.start();
        sheet::Worksheet& ws = h.excel.addWorkbook().sheet(1);
        ws.setValue(1, 1, Value("Title"));
        ws.range("A1:C1").merge();
        ws.cell(1, 1).setFontSize(20);
        ws.cell(1, 1).setFontColor(sheet::rgb(255, 0, 0));
        ws.setValue(2, 1, Value(12.5));
        ws.setValue(2, 2, Value(true));
        ws.setValue(2, 3, Value("0603"));
        ws.setColumnWidth(2, 30);
        ws.setValue(100000, 1, Value("last"));
        WorkbookWindow& w = h.window->workbookWindow();
        w.refresh();
        const SheetView* v = w.sheetView(1, 1);
        QCOMPARE(v->columnSpan(0, 0), 3);
        QCOMPARE(v->rowSpan(0, 0), 1);
        QVERIFY(v->rowHeight(0) > v->rowHeight(1));
        QVERIFY(v->columnWidth(1) > 2 * v->columnWidth(0));
        QCOMPARE(cell(v, 1, 1, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(cell(v, 1, 1, Qt::FontRole).value<QFont>().pointSizeF(), 20.0);
        QCOMPARE(cell(v, 2, 1, Qt::DisplayRole).toString(), QString("12.5"));
        QVERIFY(Qt::Alignment(cell(v, 2, 1, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        QCOMPARE(cell(v, 2, 2, Qt::DisplayRole).toString(), QString("TRUE"));
        QCOMPARE(cell(v, 2, 3, Qt::DisplayRole).toString(), QString("603"));
        QVERIFY(Qt::Alignment(cell(v, 2, 3, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        QVERIFY(v->model()->rowCount() >= 100000);
        QCOMPARE(cell(v, 100000, 1, Qt::DisplayRole).toString(), QString("last"));
        QCOMPARE(v->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("B"));
    }

    // A view outliving its sheet shows nothing rather than reading freed cells.
    void viewOfDeletedSheetIsBlank() {
        WindowHarness h;
        h.excel.start();
        h.excel.addWorkbook().sheet(3).setValue(1, 1, Value("gone"));
        WorkbookWindow& w = h.window->workbookWindow();
        w.refresh();
        const SheetView* v = w.sheetView(1, 3);
        h.excel.workbook(1).deleteSheet(3);
        QVERIFY(!cell(v, 1, 1, Qt::DisplayRole).isValid());
        h.excel.closeWorkbook(1);
        QVERIFY(!cell(v, 1, 1, Qt::DisplayRole).isValid());
    }

    void closingAsksForUnsaved_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("saveAs"); // the Save As answer, "" cancels it
        QTest::addColumn<bool>("closes");
        QTest::newRow("save") << int(UnsavedChoice::Save) << "kept" << true;
        QTest::newRow("save, then cancel the file") << int(UnsavedChoice::Save) << "" << false;
        QTest::newRow("discard") << int(UnsavedChoice::Discard) << "" << true;
        QTest::newRow("cancel") << int(UnsavedChoice::Cancel) << "kept" << false;
    }

    void closingAsksForUnsaved() {
        QFETCH(int, choice);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        WindowHarness h;
        createBom(h);
        WorkbookWindow& w = h.window->workbookWindow();
        UnsavedScript unsaved{static_cast<UnsavedChoice>(choice), {}};
        w.askUnsaved = unsaved.hook();
        w.chooseSavePath = [&](const QString&) { return saveAs.isEmpty() ? saveAs : dir.filePath(saveAs); };
        w.close();
        QCOMPARE(unsaved.asked, QStringList{"以下工作簿尚未保存:\nqt_protel99se_four_parts-bom\n是否保存?"});
        QCOMPARE(!w.isVisible(), closes);
        QCOMPARE(h.excel.running(), !closes);
        QCOMPARE(h.excel.workbookCount(), std::size_t(closes ? 0 : 1));
        const bool saved = choice == int(UnsavedChoice::Save) && !saveAs.isEmpty();
        QCOMPARE(QFileInfo::exists(dir.filePath("kept.xlsx")), saved);
    }

    // A command that starts the sheet host after the window was closed opens it again.
    void reopensWhenStartedAgain() {
        WindowHarness h;
        WorkbookWindow& w = h.window->workbookWindow();
        h.excel.start();
        QVERIFY(w.isVisible());
        w.close();
        QVERIFY(!h.excel.running());
        createBom(h);
        QVERIFY(w.isVisible());
        QCOMPARE(w.bookTabs()->count(), 1);
    }

    void saveAsThenOpen() {
        WindowHarness h;
        createBom(h);
        WorkbookWindow& w = h.window->workbookWindow();
        QTemporaryDir dir;
        const QString target = dir.filePath("bom");
        w.chooseSavePath = [&](const QString&) { return target; };
        QVERIFY(w.saveWorkbookAs());
        QVERIFY(QFileInfo::exists(target + ".xlsx"));
        QVERIFY(!h.excel.workbook(1).unsaved());
        QCOMPARE(tabTexts(w.bookTabs()), QStringList{"bom.xlsx"});

        h.dialogs.answer("workbook", fromQt(target + ".xlsx"));
        w.openWorkbook();
        QCOMPARE(w.bookTabs()->count(), 2);
        QCOMPARE(tabTexts(sheetTabs(w, 1)), (QStringList{"BOM Report", "List Report", "Change Report"}));
        QCOMPARE(cell(w.sheetView(2, 2), 5, 2, Qt::DisplayRole).toString(), QString("运放LM358"));
        w.close();
        QVERIFY(h.dialogs.messages().empty());
    }

    // Save As proposes the design's name with -bom.xlsx beside the design, else the saved file.
    void saveAsProposesANameBesideTheDesign() {
        {
            WindowHarness h;
            createBom(h);
            QCOMPARE(h.window->workbookWindow().suggestedPath(h.excel.workbook(1)),
                     QDir(TALLOWIN_TEST_DATA).filePath("qt_protel99se_four_parts-bom.xlsx"));
        }
        WindowHarness h;
        h.excel.start();
        sheet::Workbook& book = h.excel.addWorkbook();
        WorkbookWindow& w = h.window->workbookWindow();
        QCOMPARE(w.suggestedPath(book), QDir::current().filePath("Book1.xlsx"));
        book.setSource("/boards/rev.b/main board.net");
        QCOMPARE(w.suggestedPath(book), QString("/boards/rev.b/main board-bom.xlsx"));
        book.setPath("/elsewhere/kept.xlsx");
        QCOMPARE(w.suggestedPath(book), QString("/elsewhere/kept.xlsx"));
    }

    void savedWorkbookIsInOpenRecent() {
        WindowHarness h;
        createBom(h);
        WorkbookWindow& w = h.window->workbookWindow();
        QTemporaryDir dir;
        const QString target = dir.filePath("recent-bom.xlsx");
        w.chooseSavePath = [&](const QString&) { return target; };
        QVERIFY(w.saveWorkbookAs());
        auto* recent = w.findChild<QMenu*>("recent");
        QVERIFY(recent);
        emit recent->aboutToShow();
        QVERIFY(!recent->actions().isEmpty());
        QVERIFY(recent->actions().first()->text().endsWith(QDir::toNativeSeparators(target)));
        recent->actions().first()->trigger();
        QCOMPARE(w.bookTabs()->count(), 2);
        QCOMPARE(tabTexts(w.bookTabs()).last(), QString("recent-bom.xlsx"));
    }

    void droppedWorkbookOpens() {
        WindowHarness h;
        createBom(h);
        WorkbookWindow& w = h.window->workbookWindow();
        QTemporaryDir dir;
        const QString saved = dir.filePath("dropped.xlsx");
        w.chooseSavePath = [&](const QString&) { return saved; };
        QVERIFY(w.saveWorkbookAs());
        QVERIFY(!dropFiles(&w, {toQt(fixture("qt_protel99se_four_parts.net"))}));
        QVERIFY(dropFiles(&w, {saved}));
        QCOMPARE(tabTexts(w.bookTabs()), (QStringList{"dropped.xlsx", "dropped.xlsx"}));
        QCOMPARE(cell(w.sheetView(2, 2), 5, 2, Qt::DisplayRole).toString(), QString("运放LM358"));
    }

    // A wrapped text is drawn on several lines and its row grows to show them; an unwrapped one
    // stays on one line in a row of the usual height.
    void wrappedCellsGrowTheirRows() {
        WindowHarness h;
        h.excel.start();
        sheet::Worksheet& ws = h.excel.addWorkbook().sheet(1);
        const std::string text = "C1,C2,C3,C4,C5,C6,C7,C8,C9,C10,C11,C12,C13,C14,C15,C16";
        ws.setValue(1, 1, Value(text));
        ws.setValue(2, 1, Value(text));
        ws.cell(2, 1).setWrap(true);
        ws.setValue(3, 2, Value("short"));
        ws.cell(3, 2).setWrap(true);
        WorkbookWindow& w = h.window->workbookWindow();
        w.refresh();
        const SheetView* v = w.sheetView(1, 1);
        QCOMPARE(cell(v, 2, 1, SheetModel::kWrapRole).toBool(), true);
        QCOMPARE(cell(v, 1, 1, SheetModel::kWrapRole).toBool(), false);
        const int plain = v->rowHeight(0);
        QCOMPARE(v->rowHeight(2), plain);
        QVERIFY2(v->rowHeight(1) >= 3 * (plain - 3), "a wrapped list of 16 designators takes several lines");
    }

    // A filter button sits beside its heading, not over it; a text the cell cuts shows whole in
    // its tooltip, in the lines the cell wraps it into.
    void headingsClearOfFilterButtonsAndCutTextsInTooltips() {
        WindowHarness h;
        h.excel.start();
        sheet::Worksheet& ws = h.excel.addWorkbook().sheet(1);
        ws.setValue(1, 1, Value("QTY"));
        ws.cell(1, 1).setBold(true);
        ws.setColumnWidth(1, 3);
        ws.setAutoFilter({{1, 1}, {3, 2}});
        ws.setColumnWidth(2, 8);
        ws.setValue(2, 2, Value("ZENER DIODE"));
        ws.setValue(3, 2, Value("ZENER DIODE"));
        ws.cell(3, 2).setWrap(true);
        ws.setValue(2, 3, Value("fits"));
        WorkbookWindow& w = h.window->workbookWindow();
        w.refresh();
        SheetView* v = w.sheetView(1, 1);
        const QFontMetrics heading(cell(v, 1, 1, Qt::FontRole).value<QFont>());
        QVERIFY(v->columnWidth(0) >= heading.horizontalAdvance("QTY") + 12);
        QCOMPARE(ws.columnWidth(1), 3.0); // the file keeps its own width
        const auto at = [&](int row, int col) { return v->model()->index(row - 1, col - 1); };
        QCOMPARE(v->cutText(at(2, 2)), QString("ZENER DIODE"));
        QCOMPARE(v->cutText(at(2, 3)), QString());
        QCOMPARE(v->cutText(at(3, 2)), QString()); // its row grew to show it
        v->setRowHeight(2, v->rowHeight(1));
        QCOMPARE(v->cutText(at(3, 2)), QString("ZENER\nDIODE"));
    }

    void openingABrokenFileTellsWhy() {
        WindowHarness h;
        h.excel.start();
        QTemporaryDir dir;
        const QString bad = dir.filePath("broken.xlsx");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        f.close();
        h.dialogs.answer("workbook", fromQt(bad));
        h.window->workbookWindow().openWorkbook();
        QCOMPARE(h.excel.workbookCount(), std::size_t(0));
        QCOMPARE(h.dialogs.messages().size(), std::size_t(1));
        QVERIFY(h.dialogs.messages()[0].find("broken.xlsx") != std::string::npos);
    }
};

TW_QT_TEST(WorkbookWindowTest);

} // namespace tw::qt::test

#include "workbook_window_test.moc"
