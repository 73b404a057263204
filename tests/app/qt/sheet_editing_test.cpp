// Editing in the workbook window as in a spreadsheet: typing through the entry rules, Enter, Tab
// and Escape, Delete, copy and paste as tab-separated text, rows inserted and deleted, undo and
// redo of each, and the unsaved mark.

#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/sheet_view.h"
#include "app/qt/workbook_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace tw::qt::test {
namespace {

void triggerIn(const QWidget& w, const char* action) {
    auto* a = w.findChild<QAction*>(action);
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
}

// A running sheet host with one workbook, its window shown and active.
struct EditHarness : WindowHarness {
    sheet::Workbook* book = nullptr;
    EditHarness() {
        excel.start();
        book = &excel.addWorkbook();
    }
    WorkbookWindow& w() const { return window->workbookWindow(); }
    sheet::Worksheet& ws() const { return book->sheet(1); }
    SheetView* view() {
        w().refresh();
        w().activateWindow();
        SheetView* v = w().sheetView(1, 1);
        v->setFocus();
        return v;
    }
    void trigger(const char* action) const { triggerIn(w(), action); }
};

// Create BOM on the example board, its window shown and active with the BOM Report in front,
// small enough to scroll both ways.
struct BomHarness : WindowHarness {
    BomHarness() {
        createBomFrom(TALLOWIN_EXAMPLES "/board.net");
        w().resize(360, 360);
        w().activateWindow();
    }
    WorkbookWindow& w() const { return window->workbookWindow(); }
    sheet::Worksheet& bom() const { return excel.workbook(1).sheet(1); }
    void trigger(const char* action) const { triggerIn(w(), action); }
};

// Where the user was on a sheet: the cell and the scrolled place.
struct Place {
    int row, col, across, down;
    friend bool operator==(const Place&, const Place&) = default;
};

Place placeOf(const SheetView* v) {
    return {v->currentIndex().row(), v->currentIndex().column(), v->horizontalScrollBar()->value(),
            v->verticalScrollBar()->value()};
}

char* toString(const Place& p) {
    return QTest::toString(QString("cell (%1, %2), scrolled %3 across, %4 down")
                               .arg(p.row)
                               .arg(p.col)
                               .arg(p.across)
                               .arg(p.down));
}

void goTo(SheetView* v, int row, int col) {
    v->setCurrentIndex(v->model()->index(row - 1, col - 1));
}

// Keys as typed: the first opens the editor, the rest go to it.
void type(SheetView* v, const QString& text) {
    for (const QChar c : text) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : v;
        QTest::keyClicks(to, QString(c));
    }
}

void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
}

QString tabText(const WorkbookWindow& w) {
    return w.bookTabs()->tabText(0);
}

} // namespace

class SheetEditingTest final : public QObject {
    Q_OBJECT

private slots:
    void typingGoesThroughTheEntryRules() {
        EditHarness h;
        h.ws().range("C1").setNumberFormat("@");
        h.book->markSaved();
        SheetView* v = h.view();
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        goTo(v, 1, 1);
        type(v, "10K");
        key(Qt::Key_Tab); // entered; the cell to the right is next
        QCOMPARE(v->currentIndex(), v->model()->index(0, 1));
        type(v, "0603");
        key(Qt::Key_Tab);
        type(v, "0603"); // into the text cell
        key(Qt::Key_Tab);
        type(v, "'0805");
        key(Qt::Key_Return);
        QCOMPARE(v->currentIndex(), v->model()->index(1, 3)); // Enter moves down
        QCOMPARE(h.ws().value(1, 1), Value("10K"));
        QCOMPARE(h.ws().value(1, 2), Value(603.0));
        QCOMPARE(h.ws().value(1, 3), Value("0603"));
        QCOMPARE(h.ws().value(1, 4), Value("0805"));
        QCOMPARE(tabText(h.w()), QString("Book1 *"));

        // Typing over a cell replaces what it held; Escape leaves the cell as it was; F2 opens it
        // with a text that enters the same value.
        goTo(v, 1, 2);
        type(v, "22K");
        key(Qt::Key_Return);
        QCOMPARE(h.ws().value(1, 2), Value("22K"));
        h.trigger("undo");
        QCOMPARE(h.ws().value(1, 2), Value(603.0));
        goTo(v, 1, 1);
        type(v, "zzz");
        key(Qt::Key_Escape);
        QCOMPARE(h.ws().value(1, 1), Value("10K"));
        goTo(v, 1, 4);
        QTest::keyClick(v, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("'0805"));
        key(Qt::Key_Return);
        QCOMPARE(h.ws().value(1, 4), Value("0805"));

        // Delete empties the selection, in one step.
        v->selectBlock({{1, 1}, {1, 2}});
        QTest::keyClick(v, Qt::Key_Delete);
        QVERIFY(h.ws().value(1, 1).isEmpty());
        QVERIFY(h.ws().value(1, 2).isEmpty());
        h.trigger("undo");
        QCOMPARE(h.ws().value(1, 1), Value("10K"));
        QCOMPARE(h.ws().value(1, 2), Value(603.0));
        QCOMPARE(v->model()->data(v->model()->index(0, 1), Qt::DisplayRole).toString(), QString("603"));
    }

    void pastesABlockAndUndoesAndRedoesIt() {
        EditHarness h;
        h.ws().setValue(6, 3, Value("under"));
        h.book->markSaved();
        SheetView* v = h.view();
        QApplication::clipboard()->setText(
            "a\tb\tc\td\r\n1\t2\t3\t4\r\n\"x\ty\"\t\t007\t\"say \"\"hi\"\"\"\r\n");
        goTo(v, 5, 2);
        h.trigger("paste");
        const Value pasted[3][4] = {
            {"a", "b", "c", "d"}, {1.0, 2.0, 3.0, 4.0}, {"x\ty", Value(), 7.0, "say \"hi\""}};
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 4; ++c)
                QCOMPARE(h.ws().value(5 + r, 2 + c), pasted[r][c]);
        QCOMPARE(v->selectedBlock(), (std::optional<RangeRef>{{{5, 2}, {7, 5}}}));
        QCOMPARE(tabText(h.w()), QString("Book1 *"));

        // Copied back out, the block is the same text a spreadsheet would take.
        QApplication::clipboard()->clear();
        h.trigger("copy");
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("a\tb\tc\td\n1\t2\t3\t4\n\"x\ty\"\t\t7\t\"say \"\"hi\"\"\"\n"));

        h.trigger("undo");
        for (std::size_t r = 5; r <= 7; ++r)
            for (std::size_t c = 2; c <= 5; ++c)
                QCOMPARE(h.ws().value(r, c), r == 6 && c == 3 ? Value("under") : Value());
        QVERIFY(!h.book->unsaved()); // back where it was saved
        h.trigger("redo");
        QCOMPARE(h.ws().value(7, 4), Value(7.0));
        QCOMPARE(h.ws().value(6, 3), Value(2.0));
        QCOMPARE(v->model()->data(v->model()->index(6, 3), Qt::DisplayRole).toString(), QString("7"));
        QCOMPARE(h.w().undoStack(*h.book).count(), 1);

        // A block that would run past the last column is not entered in part.
        h.ws().setValue(2, kMaxCols, Value("edge"));
        v = h.view();
        QApplication::clipboard()->setText("1\t2\t3\n");
        goTo(v, 1, static_cast<int>(kMaxCols) - 1);
        v->paste();
        QCOMPARE(h.dialogs.messages().size(), std::size_t(1));
        QVERIFY(h.ws().value(1, kMaxCols - 1).isEmpty());
    }

    void insertedAndDeletedRowsKeepFilterAndMerges() {
        EditHarness h;
        for (std::size_t r = 1; r <= 4; ++r)
            h.ws().setValue(r, 1, Value(static_cast<int>(r)));
        h.ws().setAutoFilter({{1, 1}, {4, 3}});
        h.ws().range("B2:B3").merge();
        SheetView* v = h.view();
        v->selectBlock({{3, 1}, {4, 1}});
        v->insertRows();
        QCOMPARE(h.ws().autoFilter(), (std::optional<RangeRef>{{{1, 1}, {6, 3}}}));
        QCOMPARE(h.ws().merges(), (std::vector<RangeRef>{{{2, 2}, {5, 2}}}));
        QCOMPARE(h.ws().value(5, 1), Value(3.0));
        QCOMPARE(h.w().sheetView(1, 1)->rowSpan(1, 1), 4);
        h.trigger("undo");
        QCOMPARE(h.ws().autoFilter(), (std::optional<RangeRef>{{{1, 1}, {4, 3}}}));
        QCOMPARE(h.ws().value(3, 1), Value(3.0));
        v = h.w().sheetView(1, 1);
        v->selectBlock({{4, 1}, {4, 1}});
        v->deleteRows();
        QCOMPARE(h.ws().autoFilter(), (std::optional<RangeRef>{{{1, 1}, {3, 3}}}));
        QCOMPARE(h.ws().value(4, 1), Value());
        QCOMPARE(h.ws().value(3, 1), Value(3.0));
        h.trigger("undo");
        h.trigger("redo");
        QCOMPARE(h.ws().autoFilter(), (std::optional<RangeRef>{{{1, 1}, {3, 3}}}));
    }

    void rowsChangeFromTheContextMenu_data() {
        QTest::addColumn<bool>("header"); // right-clicked on the row's heading, else on the cell
        QTest::addColumn<QString>("entry");
        QTest::newRow("cell, insert") << false << "Insert Rows";
        QTest::newRow("cell, delete") << false << "Delete Rows";
        QTest::newRow("heading, insert") << true << "Insert Rows";
        QTest::newRow("heading, delete") << true << "Delete Rows";
    }

    // The menu runs inside the view it changes: the view stays, and so do the cell the user was
    // on, the place scrolled to and the keyboard focus.
    void rowsChangeFromTheContextMenu() {
        QFETCH(bool, header);
        QFETCH(QString, entry);
        BomHarness h;
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        QPointer<SheetView> v = h.w().sheetView(1, 1);
        v->horizontalScrollBar()->setValue(1);
        v->verticalScrollBar()->setValue(4);
        const Value next = h.bom().value(14, 3);
        const int rows = static_cast<int>(h.bom().usedRange()->last.row);
        QWidget* on = header ? v->verticalHeader()->viewport() : v->viewport();
        const QRect cellRect = v->visualRect(v->model()->index(12, 2));
        const QPoint at =
            header ? QPoint(v->verticalHeader()->width() / 2, cellRect.center().y()) : cellRect.center();
        QTest::mouseClick(on, Qt::LeftButton, {}, at);
        const Place before = placeOf(v);
        QCOMPARE(before.row, 12);
        QCOMPARE(QApplication::focusWidget(), v.data());
        QVERIFY(pickFromContextMenu(on, at, entry));
        QVERIFY2(v, "the view the menu came from is still there");
        QCOMPARE(h.w().sheetView(1, 1), v.data());
        const bool insert = entry == "Insert Rows";
        QCOMPARE(h.bom().value(13, 3), insert ? Value() : next);
        QCOMPARE(static_cast<int>(h.bom().usedRange()->last.row), rows + (insert ? 1 : -1));
        QCOMPARE(placeOf(v), before);
        QCOMPARE(QApplication::focusWidget(), v.data());
        QTest::keyClicks(v, "X");
        key(Qt::Key_Return);
        QCOMPARE(h.bom().value(13, static_cast<std::size_t>(before.col) + 1), Value("X"));
        h.trigger("undo");
        h.trigger("undo");
        QCOMPARE(h.bom().value(14, 3), next);
    }

    // A number typed into a BOM's number column is a number, over a number Create BOM wrote and in
    // a row inserted among them; the value and decal columns keep their texts.
    void numbersTypedIntoNumberColumnsSum() {
        BomHarness h;
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        SheetView* v = h.w().sheetView(1, 1);
        v->setFocus();
        QCOMPARE(h.bom().value(1, 4), Value("QTY"));
        QCOMPARE(h.bom().value(3, 4), Value(1.0));
        goTo(v, 3, 4);
        type(v, "5");
        key(Qt::Key_Return);
        QCOMPARE(h.bom().value(3, 4), Value(5.0));
        goTo(v, 4, 4); // opened and entered again as it was
        QTest::keyClick(v, Qt::Key_F2);
        key(Qt::Key_Return);
        QCOMPARE(h.bom().value(4, 4), Value(1.0));
        const Value moved = h.bom().value(5, 3);
        v->selectBlock({{5, 1}, {5, 1}});
        h.trigger("insertRows");
        QCOMPARE(h.bom().value(6, 3), moved);
        const std::pair<const char*, Value> typed[] = {
            {"2", 2.0}, {"0603", "0603"}, {"0805", "0805"}, {"3", 3.0}, {"R99", "R99"}};
        goTo(v, 5, 1);
        for (const auto& [text, value] : typed) {
            type(v, text);
            key(Qt::Key_Tab);
        }
        for (std::size_t c = 1; c <= std::size(typed); ++c)
            QCOMPARE(h.bom().value(5, c), typed[c - 1].second);
    }

    // The "*" goes when undo or redo comes back to what was saved, and stays on a workbook never
    // saved.
    void undoBackToTheSavedStateIsSaved() {
        BomHarness h;
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        SheetView* v = h.w().sheetView(1, 1);
        v->setFocus();
        const auto title = [&] { return h.w().bookTabs()->tabText(0); };
        const auto typeAt = [&](int row, const char* text) {
            goTo(v, row, 2);
            type(v, text);
            key(Qt::Key_Return);
        };
        typeAt(3, "never saved");
        h.trigger("undo");
        QCOMPARE(title(), QString("board-bom *"));

        QTemporaryDir dir;
        h.w().chooseSavePath = [&](const QString&) { return dir.filePath("kept.xlsx"); };
        fileAction(h.w(), "Save As...")->trigger();
        QCOMPARE(title(), QString("kept.xlsx"));
        typeAt(3, "one");
        v->selectBlock({{6, 1}, {6, 1}});
        h.trigger("insertRows");
        QCOMPARE(title(), QString("kept.xlsx *"));
        h.trigger("undo");
        h.trigger("undo");
        QCOMPARE(title(), QString("kept.xlsx"));
        QVERIFY(!h.excel.workbook(1).unsaved());
        QCOMPARE(h.w().windowTitle(), QString("Tallowin - kept.xlsx"));
        h.trigger("redo");
        QCOMPARE(title(), QString("kept.xlsx *"));

        // Saved one step on, that step is the saved state.
        fileAction(h.w(), "Save")->trigger();
        QCOMPARE(title(), QString("kept.xlsx"));
        h.trigger("undo");
        QCOMPARE(title(), QString("kept.xlsx *"));
        h.trigger("redo");
        QCOMPARE(title(), QString("kept.xlsx"));
        h.trigger("redo");
        QCOMPARE(title(), QString("kept.xlsx *"));
        h.trigger("undo");
        QCOMPARE(title(), QString("kept.xlsx"));
        // A step made after undoing past the saved state drops that state for good.
        h.trigger("undo");
        typeAt(4, "two");
        h.trigger("undo");
        QCOMPARE(title(), QString("kept.xlsx *"));
    }

    // Save As leaves the user where they were, typing into the sheet.
    void saveAsKeepsTheSheetInFocus() {
        BomHarness h;
        QTemporaryDir dir;
        h.w().chooseSavePath = [&](const QString&) { return dir.filePath("kept.xlsx"); };
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        QPointer<SheetView> v = h.w().sheetView(1, 1);
        v->horizontalScrollBar()->setValue(1);
        v->verticalScrollBar()->setValue(4);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(9, 2)).center());
        const Place before = placeOf(v);
        fileAction(h.w(), "Save As...")->trigger();
        QVERIFY(QFileInfo::exists(dir.filePath("kept.xlsx")));
        QVERIFY2(v, "the sheet's view stays");
        QCOMPARE(placeOf(v), before);
        QCOMPARE(QApplication::focusWidget(), v.data());
        type(v, "0805");
        key(Qt::Key_Return);
        QCOMPARE(h.bom().value(10, 3), Value("0805"));
    }

    // A row's height goes with its row: deleting the row above a tall wrapped one leaves no tall
    // blank row below it, and undone, the tall row is back in its place.
    void rowHeightsGoWithTheirRows() {
        EditHarness h;
        h.ws().setValue(2, 1, Value("C1,C2,C3,C4,C5,C6,C7,C8,C9,C10,C11,C12,C13,C14,C15,C16"));
        h.ws().cell(2, 1).setWrap(true);
        SheetView* v = h.view();
        const int plain = v->rowHeight(0);
        QVERIFY(v->rowHeight(1) > plain);
        v->selectBlock({{1, 1}, {1, 1}});
        h.trigger("deleteRows");
        QVERIFY(v->rowHeight(0) > plain);
        QCOMPARE(v->rowHeight(1), plain);
        h.trigger("undo");
        QVERIFY(v->rowHeight(1) > plain);
        QCOMPARE(v->rowHeight(0), plain);
    }

    // A command's change of a workbook is one step: undone, the sheets are as they were.
    void aCommandsChangeIsOneStep() {
        WindowHarness h;
        h.dialogs.answer(question::kNetlist, fixture("compare_design.net"));
        h.dialogs.answer(question::kNetlist, fixture("compare_design_edited_7_line_entries.net"));
        h.dialogs.answer(question::kPrefixMode, "");
        h.window->show();
        h.control<QComboBox>("Combo1")->setEditText("Protel99se");
        h.control<QPushButton>("Command1")->click();
        WorkbookWindow& w = h.window->workbookWindow();
        QCOMPARE(w.bookTabs()->tabText(0), QString("compare_design-bom *"));
        QVERIFY(w.windowTitle().contains("compare_design-bom"));
        sheet::Workbook& book = h.excel.workbook(1);
        const std::size_t sheets = book.sheetCount();
        h.control<QPushButton>("Compare")->click();
        QVERIFY(book.findSheet("Compare"));
        QCOMPARE(w.undoStack(book).undoText(), QString("Compare"));
        triggerIn(w, "undo");
        QVERIFY(!book.findSheet("Compare"));
        QCOMPARE(book.sheetCount(), sheets);
        triggerIn(w, "redo");
        QVERIFY(book.findSheet("Compare"));
    }
};

TW_QT_TEST(SheetEditingTest);

} // namespace tw::qt::test

#include "sheet_editing_test.moc"
