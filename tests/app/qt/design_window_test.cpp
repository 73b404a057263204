// The design window: PADS Layout and PADS Logic as the user sees them, their selection shared with
// the commands, the board plan, and the start, open, save and close of a design.

#include "app/qt/design_window.h"
#include "app/qt/pads_design_model.h"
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
#include <QToolBar>

#include <algorithm>
#include <filesystem>

namespace tw::qt::test {
namespace {

using Column = DesignModel::Column;

// R1 at X 12.5 on top, R2 on the bottom, R3 on top.
const char* const kBoard = "pads_layout_top_and_bottom_at_x12_5.asc";

struct PadsHarness {
    ScriptedDialogs dialogs;
    FixedPlatform platform{pathFromQt(QDir::tempPath())};
    Workspace workspace{dialogs, platform};
    ToolState& state = workspace.state();
    sheet::SheetApp& excel = workspace.excel();
    pads::PadsHosts& pads = *workspace.pads();
    std::unique_ptr<ToolWindow> window = std::make_unique<ToolWindow>(workspace);

    DesignWindow& layout() const { return *window->layoutWindow(); }
    pads::Document& board() { return *pads.layout.activeDocument(); }

    // The board open in a running PADS Layout, its window shown and drawn.
    bool openBoard(const std::string& path = fixture(kBoard)) {
        pads.layout.start();
        pads.layout.open(path);
        return QTest::qWaitForWindowExposed(&layout());
    }
};

const DesignModel& model(const DesignWindow& w) {
    return *qobject_cast<const DesignModel*>(w.table()->model());
}

QString cell(const DesignWindow& w, int row, Column c) {
    const DesignModel& m = model(w);
    return m.data(m.index(row, m.columnOf(c)), Qt::DisplayRole).toString();
}

QStringList selectedRows(const DesignWindow& w) {
    QStringList out;
    for (int r = 0; r < model(w).rowCount(); ++r)
        if (w.table()->selectionModel()->isRowSelected(r))
            out << cell(w, r, Column::Designator);
    return out;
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

void clickRow(DesignWindow& w, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* t = w.table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers,
                      t->visualRect(t->model()->index(row, 0)).center());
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

    void unsavedDesignAsksBeforeClosing() {
        QTemporaryDir dir;
        const QString board = dir.filePath("board.asc");
        QVERIFY(QFile::copy(toQt(fixture(kBoard)), board));
        PadsHarness h;
        QVERIFY(h.openBoard(fromQt(board)));
        DesignWindow& w = h.layout();
        h.board().component("R1").setName("R10");
        w.refresh();
        QVERIFY(w.windowTitle().endsWith(" *"));

        h.dialogs.answer("close-unsaved-design", "no");
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(h.pads.layout.running());
        QCOMPARE(h.dialogs.shown().back().text,
                 std::string("以下设计尚未保存:\nboard.asc\n是否关闭而不保存?"));

        // Save As without an ending writes the ASCII board; the window then names the copy.
        w.chooseSavePath = [&](const QString&) { return dir.filePath("copy"); };
        QVERIFY(w.saveDesignAs());
        QVERIFY(!w.windowTitle().endsWith(" *"));
        QVERIFY(w.windowTitle().contains("copy.asc"));
        const auto copy = pads::Document::open(pathFromQt(dir.filePath("copy.asc")));
        QVERIFY(copy->find("R10"));
        QVERIFY(!copy->find("R1"));

        const std::size_t asked = h.dialogs.shown().size();
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(!h.pads.layout.running());
        QCOMPARE(h.dialogs.shown().size(), asked);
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
