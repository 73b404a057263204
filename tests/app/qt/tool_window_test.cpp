// The window Tool: its layout from the twips table, its colours, and each control running its routing.

#include "app/qt/design_window.h"
#include "app/qt/fonts.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/twips.h"
#include "app/qt/workbook_window.h"
#include "command/context.h"
#include "common/version.h"
#include "hosts/pads/pads_hosts.h"
#include "routing/routing.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace tw::qt::test {
namespace {

// Every message and dialogue shown, by kind, id and text.
std::vector<std::string> told(const ScriptedDialogs& dialogs) {
    std::vector<std::string> out;
    for (const auto& s : dialogs.shown())
        out.push_back(s.kind + " " + s.id + " " + s.text);
    return out;
}

// What a press of the button shows on a context of its own, for comparison with a click.
std::vector<std::string> pressedAlone(Button button, const std::string& software) {
    ScriptedDialogs dialogs;
    FixedPlatform platform(pathFromQt(QDir::tempPath()));
    Workspace workspace(dialogs, platform, Workspace::Pads::Without);
    Context& ctx = workspace.context();
    ctx.software = software;
    ctx.findText = kInitialFindText;
    press(ctx, button);
    return told(dialogs);
}

QColor colour(QWidget* w, QPalette::ColorRole role) {
    return w->palette().color(role);
}

} // namespace

class ToolWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void windowFrame() {
        WindowHarness h;
        ToolWindow& w = *h.window;
        const double dpi = w.logicalDpiX();
        QCOMPARE(twipsToPixels(3120, 96), 208);
        QCOMPARE(twipsToPixels(3525, 96), 235);
        QCOMPARE(w.size(), QSize(twipsToPixels(3120, dpi), twipsToPixels(3525, dpi)));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.windowTitle(), QString("Tallowin"));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(w.autoFillBackground());
        QCOMPARE(colour(&w, QPalette::Window), QColor(0, 192, 192));

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint centre = w.screen()->availableGeometry().center();
        QVERIFY2((w.frameGeometry().center() - centre).manhattanLength() <= 2, "the window opens centred");
    }

    void control_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Combo1") << "Combo1"
                                << "Tool" << QRect(240, 260, 1275, 300) << "选择软件";
        QTest::newRow("Frame1") << "Frame1"
                                << "Tool" << QRect(60, 20, 2985, 735) << "Corvane";
        QTest::newRow("Command1") << "Command1"
                                  << "Frame1" << QRect(1650, 240, 1145, 320) << "Create BOM";
        QTest::newRow("Frame2") << "Frame2"
                                << "Tool" << QRect(60, 800, 2985, 1740) << "PADS";
        QTest::newRow("Command2") << "Command2"
                                  << "Frame2" << QRect(1750, 270, 1000, 345) << "Add Value";
        QTest::newRow("Command3") << "Command3"
                                  << "Frame2" << QRect(1750, 720, 1000, 355) << "Modify";
        QTest::newRow("Frame3") << "Frame3"
                                << "Tool" << QRect(60, 2640, 2985, 795) << "Tool";
        QTest::newRow("Command4") << "Command4"
                                  << "Frame3" << QRect(230, 300, 1155, 345) << "PADS-Protel";
        QTest::newRow("Command5") << "Command5"
                                  << "Frame3" << QRect(1650, 300, 1125, 345) << "Format BOM";
        QTest::newRow("Text1") << "Text1"
                               << "Frame2" << QRect(240, 720, 975, 315) << "查询元件";
        QTest::newRow("Compare") << "Compare"
                                 << "Frame2" << QRect(240, 270, 975, 345) << "Compare";
        QTest::newRow("Command6") << "Command6"
                                  << "Frame2" << QRect(240, 1200, 975, 375) << "Rename";
        QTest::newRow("Command7") << "Command7"
                                  << "Frame2" << QRect(1750, 1200, 1000, 355) << "Align ";
    }

    void control() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, twips);
        QFETCH(QString, caption);
        WindowHarness h;
        auto* c = h.window->findChild<QWidget*>(name);
        QVERIFY(c);
        QCOMPARE(c->parentWidget()->objectName(), container);
        const double dpi = h.window->logicalDpiX();
        QCOMPARE(c->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height(), dpi));
        QString shown;
        if (auto* b = qobject_cast<QPushButton*>(c))
            shown = b->text();
        else if (auto* f = qobject_cast<QGroupBox*>(c))
            shown = f->title();
        else if (auto* e = qobject_cast<QLineEdit*>(c))
            shown = e->text();
        else if (auto* cb = qobject_cast<QComboBox*>(c))
            shown = cb->currentText();
        QCOMPARE(shown, caption);
    }

    void coloursAndFonts() {
        WindowHarness h;
        for (const char* frame : {"Frame1", "Frame2", "Frame3"}) {
            auto* f = h.control<QGroupBox>(frame);
            QVERIFY(f->autoFillBackground());
            QCOMPARE(colour(f, QPalette::Window), QColor(0, 192, 192));
        }
        QCOMPARE(colour(h.control<QComboBox>("Combo1"), QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(colour(h.control<QPushButton>("Command1"), QPalette::Button), QColor(192, 192, 192));

        const QFont font = h.control<QLineEdit>("Text1")->font();
        QCOMPARE(font.pointSizeF(), 9.75);
        const QStringList cjk = cjkFamilies();
        if (!cjk.isEmpty())
            QCOMPARE(QFontInfo(font).family(), cjk.first());
    }

    // Combo1 lies over Frame1 and must be the one that takes the click.
    void comboDrawnOverFrame() {
        WindowHarness h;
        auto* combo = h.control<QComboBox>("Combo1");
        QWidget* hit = h.window->childAt(combo->geometry().center());
        QVERIFY(hit == combo || combo->isAncestorOf(hit));
    }

    void tabOrder() {
        WindowHarness h;
        const QStringList want = {"Combo1",   "Command1", "Command2", "Command3", "Command4",
                                  "Command5", "Text1",    "Compare",  "Command6", "Command7"};
        QStringList got;
        QWidget* w = h.control<QWidget>("Combo1");
        for (int steps = 0; steps < 200 && got.size() < want.size(); ++steps, w = w->nextInFocusChain())
            if (want.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus) &&
                !got.contains(w->objectName()))
                got << w->objectName();
        QCOMPARE(got, want);
    }

    void comboList() {
        WindowHarness h;
        auto* combo = h.control<QComboBox>("Combo1");
        QVERIFY(combo->isEditable());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QStringList want;
        for (const std::string& s : softwareList())
            want << toQt(s);
        QCOMPARE(items, want);
    }

    // What the user types is what the routing compares: no completion, nothing added to the list.
    void typedSoftwareIsTakenExactly() {
        WindowHarness h;
        h.window->show();
        auto* combo = h.control<QComboBox>("Combo1");
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "pcad.dll");
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->currentText(), QString("pcad.dll"));
        QCOMPARE(combo->count(), 10);
        h.control<QPushButton>("Command1")->click();
        QCOMPARE(h.dialogs.messages(), std::vector<std::string>{"请选择对应软件"});
    }

    void routingMessage_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("message");
        QTest::newRow("Create BOM, nothing chosen") << "Command1"
                                                    << "选择软件"
                                                    << "请选择对应软件";
        QTest::newRow("Create BOM, trailing space") << "Command1"
                                                    << "Logic "
                                                    << "请选择对应软件";
        QTest::newRow("Rename, Layout") << "Command6"
                                        << "Layout"
                                        << "请选择Logic软件!!!";
        QTest::newRow("Compare, Altium Designer") << "Compare"
                                                  << "Altium Designer"
                                                  << "请选择对应软件!!!";
        QTest::newRow("Format BOM, Protel99se")
            << "Command5"
            << "Protel99se"
            << "如果是格式化现有BOM,选择软件栏则为空白项!!!\n如果是输出Layout的特殊BOM,请选择Layout软件!!!";
    }

    void routingMessage() {
        QFETCH(QString, button);
        QFETCH(QString, software);
        QFETCH(QString, message);
        WindowHarness h;
        h.control<QComboBox>("Combo1")->setEditText(software);
        h.window->findChild<QPushButton*>(button)->click();
        QCOMPARE(h.dialogs.messages(), std::vector<std::string>{fromQt(message)});
        QCOMPARE(h.dialogs.shown().front().title, std::string("Tallowin"));
        QVERIFY(h.window->isEnabled());
    }

    // Each button runs its own routing: a click tells what a press of that button tells.
    void buttonRunsItsRouting_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("routing");
        QTest::newRow("Command1") << "Command1" << int(Button::CreateBom);
        QTest::newRow("Command2") << "Command2" << int(Button::AddValue);
        QTest::newRow("Command3") << "Command3" << int(Button::Modify);
        QTest::newRow("Command4") << "Command4" << int(Button::PadsProtel);
        QTest::newRow("Command5") << "Command5" << int(Button::FormatBom);
        QTest::newRow("Compare") << "Compare" << int(Button::Compare);
        QTest::newRow("Command6") << "Command6" << int(Button::Rename);
        QTest::newRow("Command7") << "Command7" << int(Button::Align);
    }

    void buttonRunsItsRouting() {
        QFETCH(QString, button);
        QFETCH(int, routing);
        for (const char* software : {"选择软件", "Layout", "Logic", "Pcad.dll "}) {
            WindowHarness h;
            h.control<QComboBox>("Combo1")->setEditText(QString::fromUtf8(software));
            h.window->findChild<QPushButton*>(button)->click();
            const auto want = pressedAlone(static_cast<Button>(routing), software);
            QVERIFY2(!want.empty(), software);
            QCOMPARE(told(h.dialogs), want);
        }
    }

    // The reader's dialogue is titled with the combo text; a cancel ends the command, not the
    // program, so the workbooks already open stay.
    void cancelledNetlistKeepsTheWindow() {
        WindowHarness h;
        h.window->show();
        h.control<QComboBox>("Combo1")->setEditText("Altium Designer");
        h.control<QPushButton>("Command1")->click();
        QCOMPARE(h.dialogs.shown().size(), std::size_t(1));
        QCOMPARE(h.dialogs.shown()[0].kind, std::string("open"));
        QCOMPARE(h.dialogs.shown()[0].text, std::string("请选择Altium Designer的net文件"));
        QVERIFY(h.window->isVisible());
        QCOMPARE(h.excel.workbookCount(), std::size_t(0));
        QVERIFY(h.dialogs.messages().empty());
    }

    void findBoxKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("letter") << int(Qt::Key_A) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << false;
    }

    void findBoxKey() {
        QFETCH(int, key);
        QFETCH(bool, runs);
        WindowHarness h;
        h.window->show();
        auto* find = h.control<QLineEdit>("Text1");
        find->setFocus();
        QTest::keyClick(find, static_cast<Qt::Key>(key));
        const auto want =
            runs ? pressedAlone(Button::Find, kInitialSoftwareText) : std::vector<std::string>{};
        QCOMPARE(told(h.dialogs), want);
    }

    // The cursor is busy while the command runs and normal once it has ended.
    void busyCursorDuringCommand() {
        WindowHarness h;
        Qt::CursorShape during = Qt::ArrowCursor;
        h.dialogs.onShown = [&](const ScriptedDialogs::Shown&) {
            during =
                QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        };
        h.control<QPushButton>("Command1")->click();
        QCOMPARE(during, Qt::WaitCursor);
        QVERIFY(!QApplication::overrideCursor());
    }

    void closingWithUnsavedWorkbooksAsks_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("closes");
        QTest::newRow("save") << int(UnsavedChoice::Save) << true;
        QTest::newRow("discard") << int(UnsavedChoice::Discard) << true;
        QTest::newRow("cancel") << int(UnsavedChoice::Cancel) << false;
    }

    void closingWithUnsavedWorkbooksAsks() {
        QFETCH(int, choice);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        WindowHarness h;
        UnsavedScript unsaved{static_cast<UnsavedChoice>(choice), {}};
        h.window->askUnsaved = unsaved.hook();
        h.window->workbookWindow().chooseSavePath = [&](const QString&) { return dir.filePath("book"); };
        h.window->show();
        h.excel.start();
        h.excel.addWorkbook().sheet(1).setValue(1, 1, Value("x"));
        h.window->refreshWorkbooks();
        h.window->close();
        QCOMPARE(unsaved.asked.size(), 1);
        QVERIFY(unsaved.asked[0].contains("Book1"));
        QVERIFY(h.dialogs.shown().empty());
        QCOMPARE(!h.window->isVisible(), closes);
        QCOMPARE(!h.window->workbookWindow().isVisible(), closes);
        QCOMPARE(h.excel.running(), !closes);
        QCOMPARE(QFileInfo::exists(dir.filePath("book.xlsx")), choice == int(UnsavedChoice::Save));
    }

    // Every window offers About with the version and Quit on Ctrl+Q.
    void aboutAndQuitInEveryWindow() {
        pads::PadsHosts pads; // outlives the windows, as usePads asks
        WindowHarness h;
        h.window->usePads(pads);
        const QList<QWidget*> windows = {h.window.get(), &h.window->workbookWindow(),
                                         h.window->layoutWindow(), h.window->logicWindow()};
        for (QWidget* w : windows) {
            auto* about = w->findChild<QAction*>("aboutAction");
            auto* quit = w->findChild<QAction*>("quit");
            QVERIFY2(about && quit, qPrintable(w->objectName()));
            QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        }
        const auto box = makeAboutBox(h.window.get());
        QVERIFY(box->text().contains(QString::fromUtf8(kVersion)));
        QVERIFY(!QString::fromUtf8(kVersion).isEmpty());
        QVERIFY(!box->iconPixmap().isNull());
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    // Quit asks once for all unsaved work; Cancel keeps everything open, Discard ends it all.
    void quitAsksOnceForEverything() {
        WindowHarness h;
        UnsavedScript unsaved;
        h.window->askUnsaved = unsaved.hook();
        h.window->workbookWindow().askUnsaved = unsaved.hook();
        h.window->show();
        h.excel.start();
        h.excel.addWorkbook().sheet(1).setValue(1, 1, Value("x"));
        h.window->refreshWorkbooks();
        QAction* quit = h.window->workbookWindow().findChild<QAction*>("quit");
        quit->trigger();
        QCOMPARE(unsaved.asked.size(), 1);
        QVERIFY(h.window->isVisible());
        QVERIFY(h.window->workbookWindow().isVisible());
        unsaved.choice = UnsavedChoice::Discard;
        quit->trigger();
        QCOMPARE(unsaved.asked.size(), 2);
        QVERIFY(!h.window->isVisible());
        QVERIFY(!h.window->workbookWindow().isVisible());
        QVERIFY(!h.excel.running());
    }

    // Files dropped on the window open where they belong.
    void droppedFilesOpenInTheirWindows() {
        pads::PadsHosts pads; // outlives the windows, as usePads asks
        WindowHarness h;
        h.window->usePads(pads);
        h.window->show();
        QTemporaryDir dir;
        h.excel.start();
        h.excel.addWorkbook().sheet(1).setValue(1, 1, Value("dropped"));
        h.window->refreshWorkbooks();
        h.window->workbookWindow().chooseSavePath = [&](const QString&) { return dir.filePath("d.xlsx"); };
        QVERIFY(h.window->workbookWindow().saveWorkbookAs());
        h.window->workbookWindow().discardAndClose();
        QVERIFY(!h.excel.running());

        QVERIFY(!dropFiles(h.window.get(), {toQt(fixture("qt_protel99se_four_parts.net"))}));
        QVERIFY(dropFiles(h.window.get(), {dir.filePath("d.xlsx"),
                                           toQt(fixture("pads_layout_top_and_bottom_at_x12_5.asc"))}));
        QVERIFY(h.excel.running());
        QVERIFY(h.window->workbookWindow().isVisible());
        QCOMPARE(h.excel.workbookCount(), std::size_t(1));
        QCOMPARE(h.excel.workbook(1).sheet(1).value(1, 1), Value("dropped"));
        QVERIFY(pads.layout.running());
        QVERIFY(h.window->layoutWindow()->isVisible());
        QCOMPARE(pads.layout.activeDocument()->componentCount(), std::size_t(3));
        QVERIFY(!pads.logic.running());
        QVERIFY(h.dialogs.messages().empty());
        h.window->layoutWindow()->discardAndClose();
        h.window->workbookWindow().discardAndClose();
    }

    void softwareListShowsTheLongestTextWhole() {
        WindowHarness h;
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        auto* combo = h.control<QComboBox>("Combo1");
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        int row = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i) == "Altium Designer")
                row = i;
        QVERIFY(row >= 0);
        const int needed = list->fontMetrics().horizontalAdvance("Altium Designer");
        QVERIFY(list->viewport()->width() >= needed + 8);
        combo->hidePopup();
    }

    // The button with keyboard focus looks different from the same button without it.
    void focusIsVisibleOnButtons() {
        WindowHarness h;
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        auto* button = h.control<QPushButton>("Command2");
        h.control<QPushButton>("Command3")->setFocus();
        const QImage without = button->grab().toImage();
        button->setFocus();
        QVERIFY(button->hasFocus());
        QVERIFY(button->grab().toImage() != without);
    }

    // A result comes forward beside the tool window where the screen has room for it.
    void resultsComeForwardBesideTheButtons() {
        WindowHarness h;
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        const QRect area = h.window->screen()->availableGeometry();
        h.window->move(area.topLeft());
        h.dialogs.answer(question::kNetlist, fixture("qt_protel99se_four_parts.net"));
        h.dialogs.answer(question::kPrefixMode, "");
        h.control<QComboBox>("Combo1")->setEditText("Protel99se");
        h.control<QPushButton>("Command1")->click();
        WorkbookWindow& books = h.window->workbookWindow();
        QVERIFY(books.isVisible());
        QVERIFY(!books.frameGeometry().intersects(h.window->frameGeometry()));
        QVERIFY(area.contains(books.frameGeometry()));
        // Put over the buttons, it moves aside when the next command's result comes forward.
        books.move(h.window->pos());
        h.control<QComboBox>("Combo1")->setEditText("Protel99se");
        h.control<QPushButton>("Command1")->click();
        QVERIFY(!books.frameGeometry().intersects(h.window->frameGeometry()));
    }

    void closingWithSavedWorkbooksDoesNotAsk() {
        WindowHarness h;
        h.window->show();
        h.excel.start();
        h.excel.addWorkbook();
        h.window->close();
        QVERIFY(h.dialogs.shown().empty());
        QVERIFY(!h.window->isVisible());
    }
};

TW_QT_TEST(ToolWindowTest);

} // namespace tw::qt::test

#include "tool_window_test.moc"
