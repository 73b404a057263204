// Find part from the window: Enter in the find box selects the part in the design window, shows
// its side in the plan and empties the box.

#include "app/qt/design_window.h"
#include "app/qt/pads_plan.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "hosts/pads/pads_hosts.h"

#include "app/qt/pads_design_model.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

namespace tw::qt::test {
namespace {

// R1 at X 12.5 on top, R2 on the bottom, R3 on top.
const char* const kBoard = "pads_layout_top_and_bottom_at_x12_5.asc";

// A tool window on a workspace that has its PADS hosts. The order of the members matters:
// workspace is built from dialogs and platform, pads and window from workspace, and destruction
// runs the other way, so the window goes first.
struct BoardWindow {
    ScriptedDialogs dialogs;
    FixedPlatform platform{pathFromQt(QDir::tempPath())};
    Workspace workspace{dialogs, platform};
    pads::PadsHosts& pads = *workspace.pads();
    std::unique_ptr<ToolWindow> window = std::make_unique<ToolWindow>(workspace);

    // Starts the host and opens the board before "Layout" is chosen in Combo1, then waits for the
    // design window to be exposed. False means it did not appear in time, so callers wrap the call
    // in QVERIFY.
    bool open(const std::string& file) {
        pads.layout.start();
        pads.layout.open(fixture(file.c_str()));
        window->findChild<QComboBox*>("Combo1")->setCurrentText("Layout");
        return QTest::qWaitForWindowExposed(window->layoutWindow());
    }
    pads::Document& board() { return *pads.layout.activeDocument(); }
    // Turns the part numbers the plan shows into names, in the plan's order. An active document is
    // needed, so open comes first.
    QStringList shown() const {
        QStringList out;
        for (const std::size_t i : window->layoutWindow()->plan()->shownParts())
            out << toQt(pads.layout.activeDocument()->component(i).name());
        return out;
    }
};

} // namespace

class PadsAidsWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void findSelectsShowsTheSideAndEmptiesTheBox() {
        BoardWindow w;
        QVERIFY(w.open(kBoard));
        auto* box = w.window->findChild<QLineEdit*>("Text1");
        box->setText("R2");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString());
        QVERIFY(w.board().component("R2").selected());
        // R2 is the only part on the bottom, so a list of R2 alone means the plan has turned to
        // that side; R1 and R3 below mean it has turned back.
        QCOMPARE(w.shown(), QStringList{"R2"});
        box->setText("R1");
        QTest::keyClick(box, Qt::Key_Return);
        // The second find takes the selection off the part the first one found.
        QVERIFY(!w.board().component("R2").selected());
        QCOMPARE(w.shown(), (QStringList{"R1", "R3"}));
        QVERIFY(w.dialogs.messages().empty());
    }

    // The part found is shown, also when the user had put the design window away.
    void aMinimisedDesignWindowComesBackWithThePartFound() {
        BoardWindow w;
        QVERIFY(w.open(kBoard));
        DesignWindow& board = *w.window->layoutWindow();
        // Adding the flag to the present state keeps the others, such as maximised.
        board.setWindowState(board.windowState() | Qt::WindowMinimized);
        auto* box = w.window->findChild<QLineEdit*>("Text1");
        box->setText("R2");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(w.board().component("R2").selected());
        QVERIFY(board.isVisible());
        QVERIFY(!board.isMinimized());
        // Only the window of the chosen host comes up.
        QVERIFY(!w.window->logicWindow()->isVisible());
    }

    // Find keeps what else was selected; the table goes to the part found, not the first selected.
    void theTableShowsThePartFound() {
        BoardWindow w;
        QVERIFY(w.open("pads_layout_forty_resistors_in_a_row.asc"));
        DesignWindow& board = *w.window->layoutWindow();
        // Kept low so that forty rows do not fit, and R40 is in view only if the table has
        // scrolled to it.
        board.resize(800, 400);
        // Selected in the document itself, not by a find, so the window learns of it through
        // refreshDesigns.
        w.board().component("R1").setSelected(true);
        w.window->refreshDesigns();
        auto* box = w.window->findChild<QLineEdit*>("Text1");
        box->setText("R40");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(w.board().component("R1").selected());
        QVERIFY(w.board().component("R40").selected());
        QTableView& table = *board.table();
        // Row 39 of the design model is R40, counted from 0. The view shows the sorted model, so
        // the index is mapped to the row where sorting has put the part.
        const QModelIndex found = board.sortedModel()->mapFromSource(board.designModel()->index(39, 0));
        QVERIFY(table.viewport()->rect().contains(table.visualRect(found)));
    }

    // The part found spans about a fifth of the plan, the parts beside it in view with it.
    void findFramesThePartAmongItsNeighbours() {
        BoardWindow w;
        QVERIFY(w.open("pads_layout_three_parts_10mil_apart_one_far.asc"));
        DesignWindow& board = *w.window->layoutWindow();
        board.resize(900, 500);
        auto* box = w.window->findChild<QLineEdit*>("Text1");
        box->setText("R2");
        QTest::keyClick(box, Qt::Key_Return);
        const DesignPlan& plan = *board.plan();
        // The outline is in design coordinates and is mapped to widget pixels before it is
        // compared with the plan's size. Part 1 is R2, counted from 0.
        const QRectF part = plan.designToWidget().mapRect(plan.partOutline(1));
        // The larger share counts, as that side limits the zoom: a part 120 by 40 in a plan of 600
        // by 400 has shares 0.2 and 0.1, and 0.2 is tested.
        const double share = std::max(part.width() / plan.width(), part.height() / plan.height());
        QVERIFY2(share > 0.15 && share < 0.25, qPrintable(QString::number(share)));
        // Parts 0 and 2 lie beside R2 and must be wholly in view; the far part is not tested.
        for (std::size_t neighbour : {0u, 2u})
            QVERIFY(QRectF(plan.rect()).contains(plan.designToWidget().mapRect(plan.partOutline(neighbour))));
    }

    void findWithTheHostClosedKeepsTheBox() {
        // open is not called, so no host runs when Enter is pressed. The find ends in one message
        // and leaves the text for another try.
        BoardWindow w;
        w.window->findChild<QComboBox*>("Combo1")->setCurrentText("Layout");
        auto* box = w.window->findChild<QLineEdit*>("Text1");
        box->setText("R2");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString("R2"));
        QCOMPARE(w.dialogs.messages(), std::vector<std::string>{"请打开Layout软件"});
    }
};

TW_QT_TEST(PadsAidsWindowTest);

} // namespace tw::qt::test

#include "pads_aids_window_test.moc"
