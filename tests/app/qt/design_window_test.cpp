// The design window: PADS Layout and PADS Logic as the user sees them, their selection shared with
// the commands, the board plan, and the start, open, save and close of a design.

#include "app/qt/design_window.h"
#include "app/qt/pads_design_model.h"
#include "app/qt/pads_plan.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/sheet_view.h"
#include "app/qt/workbook_window.h"
#include "hosts/pads/pads_hosts.h"
#include "support/no_text_viewer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>

namespace tw::qt::test {
namespace {

using Column = DesignModel::Column;

// R1 at X 12.5 on top, R2 on the bottom, R3 on top.
const char* const kBoard = "pads_layout_top_and_bottom_at_x12_5.asc";

struct PadsHarness : PadsWindowHarness {
    ToolState& state = workspace.state();
    sheet::SheetApp& excel = workspace.excel();

    DesignWindow& layout() const { return *window->layoutWindow(); }
    pads::Document& board() { return *pads.layout.activeDocument(); }

    // The board open in a running PADS Layout, its window shown and drawn.
    bool openBoard(const std::string& path = fixture(kBoard)) {
        pads.layout.start();
        pads.layout.open(path);
        return QTest::qWaitForWindowExposed(&layout());
    }

    // The board window's File > Save or Save As... as the user picks it; true when the board is
    // saved after it.
    bool saveFromFileMenu(const char* entry = "Save") {
        QAction* a = fileAction(layout(), entry);
        if (!a)
            return false;
        a->trigger();
        return !board().modified();
    }
};

const DesignModel& model(const DesignWindow& w) {
    return *w.designModel();
}

// The table's row that shows the design's row r, sorted or not.
int tableRow(const DesignWindow& w, int r) {
    return w.sortedModel()->mapFromSource(model(w).index(r, 0)).row();
}

QString cell(const DesignWindow& w, int row, Column c) {
    const DesignModel& m = model(w);
    return m.data(m.index(row, m.columnOf(c)), Qt::DisplayRole).toString();
}

QStringList selectedRows(const DesignWindow& w) {
    QStringList out;
    for (int r = 0; r < model(w).rowCount(); ++r)
        if (w.table()->selectionModel()->isRowSelected(tableRow(w, r)))
            out << cell(w, r, Column::Designator);
    return out;
}

std::string readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

QStringList selectedParts(const pads::Document& doc) {
    QStringList out;
    for (std::size_t i = 0; i < doc.componentCount(); ++i)
        if (doc.component(i).selected())
            out << toQt(doc.component(i).name());
    return out;
}

QStringList shownInPlan(const DesignWindow& w, const pads::Document& doc) {
    QStringList out;
    for (const std::size_t i : w.plan()->shownParts())
        out << toQt(doc.component(i).name());
    return out;
}

int rowOf(const DesignWindow& w, const QString& designator) {
    for (int r = 0; r < model(w).rowCount(); ++r)
        if (cell(w, r, Column::Designator) == designator)
            return r;
    return -1;
}

// Clicks the table's row that shows the design's row.
void clickRow(DesignWindow& w, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* t = w.table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers,
                      t->visualRect(t->model()->index(tableRow(w, row), 0)).center());
}

QAction* layerAction(const DesignWindow& w, const QString& name) {
    for (QAction* a : w.findChild<QToolBar*>("layers")->actions())
        if (a->text() == name)
            return a;
    return nullptr;
}

std::filesystem::path padsSample(const char* name) {
    return std::filesystem::path(TALLOWIN_SAMPLES) / "pads" / name;
}

const struct {
    const char* file;
    bool board;
} kSamples[] = {
    {"kicad_issue23241_partsandattr_real.asc", true},
    {"kicad_issue23540_test_import_real.asc", true},
    {"kicad_issue23297_real.asc", true},
    {"kicad_issue23391_synthetic.asc", true},
    {"kicad_issue23855_logic_real.txt", false},
    {"kicad_parts_schematic_synthetic.txt", false},
    {"kicad_v52_parttypes_logic_excerpt.txt", false},
};

} // namespace

class DesignWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void createBomStartsLayoutInItsWindow() {
        PadsHarness h;
        QVERIFY(!h.pads.layout.running());
        h.dialogs.answer(question::kDesign, fixture(kBoard));
        h.dialogs.answer(question::kPlacementReport, "no");
        h.dialogs.answer(question::kPrefixMode, "");
        h.window->show();
        h.window->findChild<QComboBox*>("Combo1")->setEditText("Layout");
        h.window->findChild<QPushButton*>("Command1")->click();

        DesignWindow& w = h.layout();
        QVERIFY(h.pads.layout.running());
        QVERIFY(w.isVisible());
        QVERIFY(!h.window->logicWindow()->isVisible());
        const auto& shown = h.dialogs.shown();
        const auto asked =
            std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.kind == "open"; });
        QVERIFY(asked != shown.end());
        QCOMPARE(asked->id, std::string(question::kDesign));
        QCOMPARE(asked->text, std::string("请选择将要打开的pcb文件"));
        QCOMPARE(model(w).rowCount(), 3);
        QVERIFY(w.windowTitle().contains(kBoard));

        // Closing PADS ends it: the next command asks for a design again.
        w.close();
        QVERIFY(!h.pads.layout.running());
        QVERIFY(!h.pads.layout.activeDocument());
        QCOMPARE(model(w).rowCount(), 0);
        h.window->findChild<QPushButton*>("Command1")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(std::count_if(shown.begin(), shown.end(), [](const auto& s) { return s.kind == "open"; }),
                 2);
        QCOMPARE(model(w).rowCount(), 3);
    }

    // A design opened as the program starts (`tallowin --layout`, a file named or dropped) comes
    // up beside the tool window, its buttons and find box in view.
    void aDesignOpenedAtStartIsBesideTheButtons_data() {
        QTest::addColumn<bool>("board");
        QTest::newRow("--layout") << true;
        QTest::newRow("--logic") << false;
    }

    void aDesignOpenedAtStartIsBesideTheButtons() {
        QFETCH(bool, board);
        PadsHarness h;
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        const QRect area = h.window->screen()->availableGeometry();
        h.window->move(area.topLeft());
        pads::PadsApp& app = board ? h.pads.layout : h.pads.logic;
        app.start();
        app.visible = true;
        app.open(fixture(board ? kBoard : "pads_logic_gates_and_values.txt"));
        DesignWindow& w = board ? h.layout() : *h.window->logicWindow();
        QVERIFY(w.isVisible());
        QVERIFY(!w.frameGeometry().intersects(h.window->frameGeometry()));
        QVERIFY(area.contains(w.frameGeometry()));
    }

    // A text viewer that cannot start is a notice: both reports are written and the BOM is built,
    // and Save As proposes the board's name with -bom.xlsx beside it.
    void createBomKeepsTheBomWhenNoViewerStarts() {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        tw::test::NoTextViewer platform(pathFromQt(dir.path()));
        Workspace workspace{dialogs, platform};
        ToolWindow window(workspace);
        dialogs.answer(question::kDesign, fixture(kBoard));
        dialogs.answer(question::kPlacementReport, "yes");
        dialogs.answer(question::kMirrorBottom, "no");
        dialogs.answer(question::kPrefixMode, "");
        window.show();
        window.findChild<QComboBox*>("Combo1")->setEditText("Layout");
        window.findChild<QPushButton*>("Command1")->click();

        QVERIFY(QFileInfo::exists(dir.filePath("report.txt")));
        QVERIFY(QFileInfo::exists(dir.filePath("report.csv")));
        WorkbookWindow& books = window.workbookWindow();
        QVERIFY(books.isVisible());
        QCOMPARE(workspace.excel().workbookCount(), std::size_t(1));
        QCOMPARE(toQt(workspace.excel().workbook(1).sheet(1).name()), QString("BOM Report"));
        QStringList notices;
        for (const auto& shown : dialogs.shown())
            if (shown.kind == "message" && shown.id.empty())
                notices << toQt(shown.text);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].contains(dir.path()), qPrintable(notices[0]));
        QCOMPARE(books.suggestedPath(workspace.excel().workbook(1)),
                 QDir(TALLOWIN_TEST_DATA).filePath("pads_layout_top_and_bottom_at_x12_5-bom.xlsx"));
        books.discardAndClose();
        window.layoutWindow()->discardAndClose();
    }

    void selectingRowsSelectsComponents() {
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignWindow& w = h.layout();
        clickRow(w, 0);
        clickRow(w, 2, Qt::ControlModifier);
        QCOMPARE(selectedParts(h.board()), (QStringList{"R1", "R3"}));
        clickRow(w, 1);
        QCOMPARE(selectedParts(h.board()), QStringList{"R2"});
        // The plan picks parts too, through the table's selection.
        h.board().component("R2").setSelected(false);
        h.board().component("R3").setSelected(true);
        h.board().setExtentsToSelection();
        w.refresh();
        QTest::mouseClick(w.plan(), Qt::LeftButton, {}, w.plan()->rect().center());
        QCOMPARE(selectedParts(h.board()), QStringList{"R3"});
        QCOMPARE(selectedRows(w), QStringList{"R3"});
    }

    void commandSelectionShowsAfterCommand() {
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignWindow& w = h.layout();
        clickRow(w, 0);
        // As a command selects, by the document; the window shows it once the command is done.
        h.board().component("R1").setSelected(false);
        h.board().component("R2").setSelected(true);
        h.board().component("R3").setSelected(true);
        h.window->refreshDesigns();
        QCOMPARE(selectedRows(w), (QStringList{"R2", "R3"}));
        QCOMPARE(selectedParts(h.board()), (QStringList{"R2", "R3"}));
        // A rename shows in the same rows.
        h.board().component("R2").setName("R20");
        h.window->refreshDesigns();
        QCOMPARE(cell(w, 1, Column::Designator), QString("R20"));
        QCOMPARE(selectedRows(w), (QStringList{"R20", "R3"}));
    }

    void planFollowsLayerVisibility() {
        struct Case {
            bool top, bottom;
            QStringList shown;
        };
        const Case cases[] = {
            {true, true, {"R1", "R2", "R3"}},
            {false, true, {"R2"}},
            {true, false, {"R1", "R3"}},
            {false, false, {}},
        };
        for (const Case& c : cases) {
            PadsHarness h;
            QVERIFY(h.openBoard());
            DesignWindow& w = h.layout();
            // By the window's layer buttons for Top, by the document (a command) for Bottom.
            QAction* top = layerAction(w, "Top");
            QVERIFY(top);
            if (top->isChecked() != c.top)
                top->trigger();
            h.board().setLayerVisible("Bottom", c.bottom);
            w.refresh();
            QCOMPARE(h.board().layerVisible("Top"), c.top);
            QCOMPARE(layerAction(w, "Bottom")->isChecked(), c.bottom);
            QCOMPARE(shownInPlan(w, h.board()), c.shown);
        }
    }

    void planFollowsViewExtents() {
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignWindow& w = h.layout();
        const QPointF centre = QRectF(w.plan()->rect()).center();
        const pads::Document& doc = h.board();
        const int r3 = 2;
        h.board().component("R3").setSelected(true);
        w.zoomToSelection();
        QCOMPARE(w.plan()->partAt(centre), r3);
        QCOMPARE(w.plan()->designToWidget().map(QPointF(40, 300)), centre);
        // The whole board: every part inside the plan.
        w.zoomToBoard();
        for (std::size_t i = 0; i < doc.componentCount(); ++i) {
            const pads::Component& c = doc.component(i);
            const QPointF at = w.plan()->designToWidget().map(QPointF(c.positionX(), c.positionY()));
            QVERIFY2(w.plan()->rect().contains(at.toPoint()), c.name().c_str());
        }
    }

    // Sorting is the table's alone: the design keeps its order and the selection stays shared.
    void headerClickSortsTheTableOnly() {
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignWindow& w = h.layout();
        h.board().component("R3").setName("R10");
        w.refresh();
        QHeaderView* header = w.table()->horizontalHeader();
        const int designator = model(w).columnOf(Column::Designator);
        auto clickHeader = [&] {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(designator) + 5, header->height() / 2));
        };
        auto tableOrder = [&] {
            QStringList out;
            for (int r = 0; r < w.table()->model()->rowCount(); ++r)
                out << w.table()->model()->index(r, designator).data().toString();
            return out;
        };
        // Numbers in designators count as numbers.
        h.board().component("R1").setName("R02");
        w.refresh();
        clickHeader();
        QCOMPARE(tableOrder(), (QStringList{"R02", "R2", "R10"}));
        h.board().component("R02").setName("R1");
        w.refresh();
        clickHeader();
        QCOMPARE(tableOrder(), (QStringList{"R10", "R2", "R1"}));
        QCOMPARE(toQt(h.board().component(0).name()), QString("R1"));

        // The top row of the sorted table is R10, the design's third part.
        QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {},
                          w.table()->visualRect(w.table()->model()->index(0, 0)).center());
        QCOMPARE(selectedParts(h.board()), QStringList{"R10"});
        // A command's selection shows on the row that holds the part.
        h.board().component("R10").setSelected(false);
        h.board().component("R1").setSelected(true);
        h.window->refreshDesigns();
        QVERIFY(w.table()->selectionModel()->isRowSelected(2));
        QCOMPARE(selectedRows(w), QStringList{"R1"});
        // The plan selects through the sorted table too.
        h.board().setExtentsToSheet();
        const QPointF r2 = w.plan()->designToWidget().map(QPointF(12.5, 200));
        QTest::mouseClick(w.plan(), Qt::LeftButton, {}, r2.toPoint());
        QCOMPARE(selectedParts(h.board()), QStringList{"R2"});
        QCOMPARE(selectedRows(w), QStringList{"R2"});

        // A third click gives back the design's order, which a rename leaves as it is.
        clickHeader();
        h.board().component("R1").setName("R99");
        w.refresh();
        QCOMPARE(tableOrder(), (QStringList{"R99", "R2", "R10"}));
        QCOMPARE(toQt(h.board().component(0).name()), QString("R99"));
    }

    // The wheel zooms around the cursor: the point under it stays there.
    void wheelZoomsAroundTheCursor() {
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignPlan* plan = h.layout().plan();
        h.board().setExtentsToSheet();
        const QPointF at(plan->width() * 0.25, plan->height() * 0.75);
        const QTransform start = plan->designToWidget();
        const QPointF under = start.inverted().map(at);
        plan->zoomAt(at, 0.5);
        QVERIFY(qFuzzyCompare(plan->designToWidget().m11(), start.m11() * 0.5));
        QVERIFY((plan->designToWidget().map(under) - at).manhattanLength() < 0.01);
        QWheelEvent wheel(at, plan->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(plan, &wheel);
        QVERIFY(qFuzzyCompare(plan->designToWidget().m11(), start.m11() * 0.5 * 1.25));
        QVERIFY((plan->designToWidget().map(under) - at).manhattanLength() < 0.01);
        // Closer than a few pads across the view does not go.
        for (int i = 0; i < 40; ++i)
            plan->zoomAt(at, 2);
        const double closest = plan->designToWidget().m11();
        plan->zoomAt(at, 2);
        QCOMPARE(plan->designToWidget().m11(), closest);
        QVERIFY((plan->designToWidget().map(under) - at).manhattanLength() < 0.01);
    }

    // A drag moves the board with the mouse and selects nothing; a click still selects.
    void dragPansWithoutSelecting() {
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignPlan* plan = h.layout().plan();
        h.board().setExtentsToSheet();
        const QPoint from = plan->designToWidget().map(QPointF(40, 300)).toPoint();
        const QPoint to = from + QPoint(30, 20);
        const QPointF grabbed = plan->designToWidget().inverted().map(QPointF(from));
        QTest::mousePress(plan, Qt::LeftButton, {}, from);
        QTest::mouseMove(plan, from + QPoint(15, 10));
        QTest::mouseMove(plan, to);
        QTest::mouseRelease(plan, Qt::LeftButton, {}, to);
        QVERIFY((plan->designToWidget().map(grabbed) - QPointF(to)).manhattanLength() < 0.01);
        QVERIFY(selectedParts(h.board()).isEmpty());
        QTest::mouseClick(plan, Qt::LeftButton, {}, to);
        QCOMPARE(selectedParts(h.board()), QStringList{"R3"});
    }

    // Designators never overlap: parts 10 mil apart show one name from afar, all when zoomed in.
    void designatorsOnlyWhereTheyFit() {
        PadsHarness h;
        QVERIFY(h.openBoard(fixture("pads_layout_three_parts_10mil_apart_one_far.asc")));
        DesignWindow& w = h.layout();
        w.resize(900, 500);
        w.zoomToBoard();
        auto names = [&] {
            QStringList out;
            const auto drawn = w.plan()->designators();
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                out << drawn[i].text;
                for (std::size_t j = 0; j < i; ++j)
                    if (drawn[i].box.intersects(drawn[j].box))
                        out << "overlap";
            }
            out.sort();
            return out;
        };
        const QStringList far = names();
        QVERIFY2(far.contains("R4") && far.size() == 2, qPrintable(far.join(' ')));
        w.plan()->zoomAt(w.plan()->designToWidget().map(QPointF(10, 0)), 1000);
        QCOMPARE(names(), (QStringList{"R1", "R2", "R3"}));
        // Far out every name is too small to read.
        w.zoomToBoard();
        w.plan()->zoomAt(w.plan()->rect().center(), 0.05);
        QCOMPARE(names(), QStringList{});
    }

    // A command reads the sheet as the user sees it, a value still being typed included; the
    // design is saved only when the user saves it, and the command's change is one undo step.
    void modifyTakesTheTypedValueAndIsUndoneAsOneStep() {
        QTemporaryDir dir;
        const QString board = dir.filePath("board.asc");
        QVERIFY(QFile::copy(toQt(fixture(kBoard)), board));
        QFile::setPermissions(board, QFile::ReadOwner | QFile::WriteOwner);
        const std::string original = readBytes(board);
        PadsHarness h;
        QVERIFY(h.openBoard(fromQt(board)));
        h.excel.start();
        sheet::Workbook& book = h.excel.addWorkbook();
        book.renameSheet(1, "BOM Report");
        const std::vector<std::vector<const char*>> rows = {{"No.", "Value", "Decal", "Qty", "Designator"},
                                                            {"1", "22K", "R0603", "1", "R1"},
                                                            {"2", "", "R0603", "1", "R3"}};
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                book.sheet(1).setValue(r + 1, c + 1, Value(rows[r][c]));
        WorkbookWindow& books = h.window->workbookWindow();
        books.refresh();
        books.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&books));
        SheetView* view = books.sheetView(1, 1);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 1));
        QTest::keyClicks(view, "4");
        QTest::keyClicks(QApplication::focusWidget(), "7K"); // the editor stays open
        h.window->findChild<QComboBox*>("Combo1")->setEditText("Layout");
        h.window->findChild<QPushButton*>("Command3")->click();
        QCOMPARE(h.dialogs.messages(), std::vector<std::string>{"PCB文档修改了2个元件属性"});
        QCOMPARE(book.sheet(1).value(2, 2), Value("47K"));
        QCOMPARE(h.board().component("R1").attribute("Value"), std::optional<std::string>("47K"));
        QCOMPARE(readBytes(board), original);

        DesignWindow& w = h.layout();
        QTableWidget* changes = w.changesList();
        QVERIFY(w.changesPanel()->isVisible());
        QCOMPARE(changes->rowCount(), 2);
        const QStringList first = {changes->item(0, 0)->text(), changes->item(0, 1)->text(),
                                   changes->item(0, 2)->text(), changes->item(0, 3)->text()};
        QCOMPARE(first, (QStringList{"R1", "Value", "10K", "47K"}));

        auto* undo = w.findChild<QAction*>("undo");
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        QCOMPARE(h.board().component("R1").attribute("Value"), std::optional<std::string>("10K"));
        QVERIFY(!h.board().component("R3").attribute("Value"));
        QCOMPARE(model(w).rowCount(), 3);
        w.findChild<QAction*>("redo")->trigger();
        QCOMPARE(h.board().component("R1").attribute("Value"), std::optional<std::string>("47K"));
        undo->trigger();
        QVERIFY(h.saveFromFileMenu());
        QCOMPARE(readBytes(board), original);
    }

    // The "*" follows the design against the file: undo and redo back to what was saved leave
    // none, away from it one.
    void undoAndRedoKnowTheSavedDesign() {
        QTemporaryDir dir;
        const QString board = dir.filePath("labels.asc");
        QVERIFY(QFile::copy(toQt(fixture("pads_layout_label_alignment_cases.asc")), board));
        QFile::setPermissions(board, QFile::ReadOwner | QFile::WriteOwner);
        PadsHarness h;
        QVERIFY(h.openBoard(fromQt(board)));
        DesignWindow& w = h.layout();
        QTest::keyClick(w.table(), Qt::Key_A, Qt::ControlModifier);
        h.dialogs.answer(question::kCenterRefDes, "yes");
        h.window->findChild<QComboBox*>("Combo1")->setEditText("Layout");
        h.window->findChild<QPushButton*>("Command7")->click();
        const auto starred = [&] { return w.windowTitle().endsWith(" *"); };
        QVERIFY(starred());
        auto* undo = w.findChild<QAction*>("undo");
        auto* redo = w.findChild<QAction*>("redo");
        undo->trigger();
        QVERIFY(!starred());
        redo->trigger();
        QVERIFY(starred());
        QVERIFY(h.saveFromFileMenu());
        QVERIFY(!starred());
        undo->trigger();
        QVERIFY2(starred(), "the file holds the aligned labels");
        QVERIFY(h.board().modified());
        redo->trigger();
        QVERIFY(!starred());
        QVERIFY(!h.board().modified());
    }

    void droppedBoardOpens() {
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignWindow& w = h.layout();
        QVERIFY(!dropFiles(&w, {toQt(fixture("qt_protel99se_four_parts.net"))}));
        QVERIFY(dropFiles(&w, {toQt(fixture("pads_layout_three_parts_10mil_apart_one_far.asc"))}));
        QCOMPARE(model(w).rowCount(), 4);
        QVERIFY(w.windowTitle().contains("pads_layout_three_parts_10mil_apart_one_far.asc"));
        QVERIFY(!dropFiles(h.window->logicWindow(), {toQt(fixture(kBoard))}));
    }

    void unsavedDesignAsksBeforeClosing_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("fileRenamed");
        QTest::newRow("save") << int(UnsavedChoice::Save) << true << true;
        QTest::newRow("discard") << int(UnsavedChoice::Discard) << true << false;
        QTest::newRow("cancel") << int(UnsavedChoice::Cancel) << false << false;
    }

    void unsavedDesignAsksBeforeClosing() {
        QFETCH(int, choice);
        QFETCH(bool, closes);
        QFETCH(bool, fileRenamed);
        QTemporaryDir dir;
        const QString board = dir.filePath("board.asc");
        QVERIFY(QFile::copy(toQt(fixture(kBoard)), board));
        QFile::setPermissions(board, QFile::ReadOwner | QFile::WriteOwner);
        PadsHarness h;
        QVERIFY(h.openBoard(fromQt(board)));
        DesignWindow& w = h.layout();
        UnsavedScript unsaved{static_cast<UnsavedChoice>(choice), {}};
        w.askUnsaved = unsaved.hook();
        h.board().component("R1").setName("R10");
        w.refresh();
        QVERIFY(w.windowTitle().endsWith(" *"));

        w.close();
        QCOMPARE(unsaved.asked, QStringList{"以下设计尚未保存:\nboard.asc\n是否保存?"});
        QCOMPARE(!w.isVisible(), closes);
        QCOMPARE(!h.pads.layout.running(), closes);
        const auto onDisk = pads::Document::open(pathFromQt(board));
        QCOMPARE(onDisk->find("R10") != nullptr, fileRenamed);
        QCOMPARE(onDisk->find("R1") == nullptr, fileRenamed);
    }

    void saveAsWritesTheAsciiDesign() {
        QTemporaryDir dir;
        PadsHarness h;
        QVERIFY(h.openBoard());
        DesignWindow& w = h.layout();
        UnsavedScript unsaved;
        w.askUnsaved = unsaved.hook();
        h.board().component("R1").setName("R10");
        w.refresh();

        // Save As without an ending writes the ASCII board; the window then names the copy.
        w.chooseSavePath = [&](const QString&) { return dir.filePath("copy"); };
        QVERIFY(h.saveFromFileMenu("Save As..."));
        QVERIFY(!w.windowTitle().endsWith(" *"));
        QVERIFY(w.windowTitle().contains("copy.asc"));
        const auto copy = pads::Document::open(pathFromQt(dir.filePath("copy.asc")));
        QVERIFY(copy->find("R10"));
        QVERIFY(!copy->find("R1"));

        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(!h.pads.layout.running());
        QVERIFY(unsaved.asked.isEmpty());
    }

    // A value a command writes is shown whole, not cut off in a column sized for the old texts.
    void columnsWidenForTextsACommandWrote() {
        PadsHarness h;
        QVERIFY(h.openBoard(fixture("pads_layout_long_comment_on_r1.asc")));
        DesignWindow& w = h.layout();
        h.window->findChild<QComboBox*>("Combo1")->setEditText("Layout");
        h.window->findChild<QPushButton*>("Command2")->click();
        QCOMPARE(cell(w, 0, Column::Value), QString("4.7K 1% 0.1W thin film, automotive grade"));
        QVERIFY(w.windowTitle().endsWith(" *"));
        const int column = model(w).columnOf(Column::Value);
        const QAbstractItemView& view = *w.table();
        QVERIFY(w.table()->columnWidth(column) >= view.sizeHintForColumn(column));
        w.discardAndClose();
    }

    void sampleDesignsFillTheTable() {
        if (!std::filesystem::exists(padsSample(kSamples[0].file)))
            QSKIP("the shared PADS samples are not on this machine");
        for (const auto& [sample, board] : kSamples) {
            const std::string file = padsSample(sample).string();
            PadsHarness h;
            DesignWindow& w = board ? h.layout() : *h.window->logicWindow();
            pads::PadsApp& app = board ? h.pads.layout : h.pads.logic;
            app.start();
            h.dialogs.answer(question::kDesign, file);
            w.openDesign();
            const pads::Document* doc = app.activeDocument();
            QVERIFY2(doc, file.c_str());
            QVERIFY2(h.dialogs.messages().empty(), file.c_str());
            QCOMPARE(model(w).rowCount(), static_cast<int>(doc->componentCount()));
            QSet<QString> names;
            for (int r = 0; r < model(w).rowCount(); ++r) {
                const QString name = cell(w, r, Column::Designator);
                QCOMPARE(name, toQt(doc->component(static_cast<std::size_t>(r)).name()));
                names.insert(name);
            }
            QCOMPARE(names.size(), model(w).rowCount());
            QCOMPARE(w.plan()->isVisibleTo(&w), board);
        }
        // A part an engineer can check in the file: R1 of the partial export.
        PadsHarness h;
        QVERIFY(h.openBoard(padsSample(kSamples[0].file).string()));
        const DesignWindow& w = h.layout();
        const int r1 = rowOf(w, "R1");
        QVERIFY(r1 >= 0);
        QCOMPARE(cell(w, r1, Column::Decal), QString("0805"));
        QCOMPARE(cell(w, r1, Column::Value), QString("4.7K"));
        QCOMPARE(cell(w, r1, Column::Layer), QString("Bottom"));
        QCOMPARE(cell(w, r1, Column::Smd), QString("Yes"));
        QCOMPARE(cell(w, r1, Column::Position), QString("560, 2860"));
    }
};

TW_QT_TEST(DesignWindowTest);

} // namespace tw::qt::test

#include "design_window_test.moc"
