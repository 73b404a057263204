// Print, Export for assembly and Save assembly view in the File menus of the workbook and design
// windows: each driven from its menu, the print dialogue answered with a PDF file, the pages read
// back as a PDF reader sees them.

#include "app/qt/design_window.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_test_support.h"
#include "app/qt/sheet_print.h"
#include "app/qt/workbook_window.h"
#include "hosts/pads/pads_hosts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace tw::qt::test {
namespace {

// What the print dialogue was given, and the PDF file it chose.
struct PdfPrinter {
    explicit PdfPrinter(QString pdf) : file(std::move(pdf)) {}
    QString file;
    // Set by the hook and cleared by nothing here, so a test that expects no dialogue must reset
    // it first.
    bool asked = false;
    QPageLayout offered;

    // The returned function holds a pointer to this object, which must therefore stay alive and in
    // place while a window can still print. The file name is read at each call, so changing `file`
    // between two prints sends the second to another PDF.
    std::function<bool(QPrinter&)> hook() {
        return [this](QPrinter& printer) {
            asked = true;
            // Taken before the printer is altered below, so it records the layout the window
            // offered.
            offered = printer.pageLayout();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
    }
};

// What a program of poppler-utils prints; empty when it fails.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Three failures end alike: no start or no finish within 60 seconds, a crash, and a non-zero
    // exit code.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A missing or unreadable PDF counts as 0 pages, so callers fail on the number instead of needing
// an error path.
int pdfPages(const QString& pdf) {
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(run("/usr/bin/pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The text of one page, its runs of spaces as one.
QString pdfPage(const QString& pdf, int page) {
    // The same number as first and last page limits the output to that page, and the closing "-"
    // sends it to standard output, where run() collects it. Line breaks are folded along with
    // spaces, so a phrase can be sought across a wrapped line.
    const QString n = QString::number(page);
    return run("/usr/bin/pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"}).simplified();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. The window tests each build their own harness, so no state passes from one to another.
class FileMenuResultsTest final : public QObject {
    Q_OBJECT

private slots:
    void inTheFileMenusOfTheWorkbookAndDesignWindows() {
        PadsWindowHarness h;
        const QMainWindow* windows[] = {&h.window->workbookWindow(), h.window->layoutWindow(),
                                        h.window->logicWindow()};
        for (const QMainWindow* w : windows)
            for (const char* text : {"Print…", "Export for assembly…", "Save assembly view…"})
                QVERIFY2(fileAction(*w, QString::fromUtf8(text)), qPrintable(w->objectName() + ": " + text));
    }

    // The BOM Report on A4 as set up: one page wide, the title row atop each page, the design's
    // file and the sheet's name above, "page N of M" below.
    void printsTheSheetAsItsPageSetupSays() {
        WindowHarness h;
        h.createBomFrom(TALLOWIN_EXAMPLES "/board.net");
        WorkbookWindow& w = h.window->workbookWindow();
        QTemporaryDir dir;
        PdfPrinter printer{dir.filePath("bom.pdf")};
        w.choosePrinter = printer.hook();
        fileAction(w, "Print…")->trigger();
        QVERIFY(printer.asked);
        QCOMPARE(printer.offered.pageSize().id(), QPageSize::A4);
        QCOMPARE(printer.offered.orientation(), QPageLayout::Portrait);
        const int pages = pdfPages(printer.file);
        // At least two pages are needed, or the first and last page compared below would be the
        // same one.
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        const QString first = pdfPage(printer.file, 1), last = pdfPage(printer.file, pages);
        for (const char* text : {"board.net", "BOM Report", "No Value Decal", "STM32F103C8T6", "AMS1117-3.3"})
            QVERIFY2(first.contains(QString::fromUtf8(text)), qPrintable(first));
        QVERIFY(first.contains(QString("page 1 of %1").arg(pages)));
        // The heading on the last page shows that the title row repeats, while the part found on
        // page one but absent here shows that the rows moved on.
        QVERIFY2(last.contains("No Value Decal") && !last.contains("AMS1117-3.3"), qPrintable(last));
        // Both %1 marks take the same value, so with 2 pages this looks for "page 2 of 2".
        QVERIFY(last.contains(QString("page %1 of %1").arg(pages)));
        QVERIFY(h.dialogs.messages().empty());

        // A sheet too wide for a portrait page is offered landscape.
        sheet::Workbook& wide = h.excel.addWorkbook();
        // Eight columns of width 30 come to 240, enough to need the wider page yet still fit on
        // one.
        for (std::size_t c = 1; c <= 8; ++c) {
            wide.sheet(1).setValue(1, c, Value("wide column"));
            wide.sheet(1).setColumnWidth(c, 30);
        }
        // The merge covers six cells, B2 to D3, and the count of 1 below shows that its text is
        // printed once, not once per cell.
        wide.sheet(1).setValue(2, 2, Value("across a merge"));
        wide.sheet(1).range("B2:D3").merge();
        sheet::setUpPrinting(wide, wide.sheet(1));
        // The workbook was changed directly, not through the window, so the window is told to
        // catch up before it prints.
        w.refresh();
        printer.file = dir.filePath("wide.pdf");
        fileAction(w, "Print…")->trigger();
        QCOMPARE(printer.offered.orientation(), QPageLayout::Landscape);
        QCOMPARE(pdfPages(printer.file), 1);
        QCOMPARE(pdfPage(printer.file, 1).count("across a merge"), 1);

        // A blank sheet says so and asks nothing.
        wide.activate(2);
        w.refresh();
        // Still true from the two prints above.
        printer.asked = false;
        fileAction(w, "Print…")->trigger();
        QVERIFY(!printer.asked);
        // Comparing the whole list also proves that the wide sheet printed without a message.
        QCOMPARE(h.dialogs.messages(),
                 std::vector<std::string>{"\"Sheet2\" is blank: there is nothing to print."});
    }

    void headerAndFooterCodes_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("printed"); // left, centre, right
        QTest::newRow("the setup's header")
            << "&Lboard.net&R&A" << QStringList{"board.net", "", "BOM Report"};
        // &D gives the date text handed in by the test, not today's, so the row holds on any day.
        QTest::newRow("the setup's footer")
            << "&L&D&Rpage &P of &N" << QStringList{"4/1/27", "", "page 2 of 3"};
        QTest::newRow("no section is the centre") << "&F" << QStringList{"", "bom.xlsx", ""};
        // After &L the R is plain text, and each && yields one &, so the D and P that follow are
        // letters, not codes: "R&D &P".
        QTest::newRow("a doubled & is one") << "&LR&&D &&P" << QStringList{"R&D &P", "", ""};
        // The codes for font, size, bold and colour leave no trace in the text; only "Title" and
        // "X" remain.
        QTest::newRow("font, size, style, colour")
            << "&C&\"Arial,Bold\"&12&B&KFF0000Title&RX" << QStringList{"", "Title", "X"};
    }

    void headerAndFooterCodes() {
        QFETCH(QString, codes);
        QFETCH(QStringList, printed);
        const HeaderTexts t = headerTexts(codes, "BOM Report", {"bom.xlsx", "4/1/27"}, 2, 3);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{t.left, t.centre, t.right}), printed);
    }

    void printsTheDesign_data() {
        QTest::addColumn<bool>("board");
        QTest::newRow("board") << true;
        QTest::newRow("schematic") << false;
    }

    void printsTheDesign() {
        QFETCH(bool, board);
        PadsWindowHarness h;
        pads::PadsApp& app = board ? h.pads.layout : h.pads.logic;
        app.start();
        app.open(
            fixture(board ? "pads_layout_top_and_bottom_at_x12_5.asc" : "pads_logic_gates_and_values.txt"));
        DesignWindow& w = board ? *h.window->layoutWindow() : *h.window->logicWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        PdfPrinter printer{dir.filePath("design.pdf")};
        w.choosePrinter = printer.hook();
        fileAction(w, "Print…")->trigger();
        QVERIFY(h.dialogs.messages().empty());
        QCOMPARE(pdfPages(printer.file), 1);
        const QString parts = pdfPage(printer.file, 1);
        const QString name = toQt(app.activeDocument()->name());
        QVERIFY2(parts.contains(name) && parts.contains("Parts") && parts.contains("page 1 of 1"),
                 qPrintable(parts));
        // The names come from the open document, so every component it holds must appear on the
        // single page.
        for (std::size_t i = 0; i < app.activeDocument()->componentCount(); ++i)
            QVERIFY2(parts.contains(toQt(app.activeDocument()->component(i).name())), qPrintable(parts));
    }

    // Create BOM on a running board, then the files for the assembly house from the workbook
    // window and the page of the board from its own window.
    void exportAndAssemblyViewFromTheFileMenus() {
        PadsWindowHarness h;
        QTemporaryDir dir;
        // The board is copied because the folder and file names offered later derive from where it
        // lies; this keeps them inside the temporary folder.
        QVERIFY(
            QFile::copy(toQt(fixture("pads_layout_top_and_bottom_at_x12_5.asc")), dir.filePath("board.asc")));
        h.pads.layout.start();
        h.pads.layout.open(pathFromQt(dir.filePath("board.asc")));
        // Answers are lined up before the click, since the questions come while the run is under
        // way.
        h.dialogs.answer(question::kPlacementReport, "no");
        h.dialogs.answer(question::kPrefixMode, "");
        h.window->findChild<QComboBox*>("Combo1")->setEditText("Layout");
        h.window->findChild<QPushButton*>("Command1")->click();
        QVERIFY(h.workspace.excel().activeWorkbook());

        const QString out = dir.filePath("for-assembly");
        QVERIFY(QDir().mkpath(out));
        // Shared by both hooks below, each overwriting it, so it is checked after each menu
        // action.
        QString startedAt;
        h.window->fileQuestions.exportFolder = [&](QWidget*, const QString& start) {
            startedAt = start;
            return out;
        };
        fileAction(h.window->workbookWindow(), "Export for assembly…")->trigger();
        // Compared as folders, not strings, so a different spelling of the same path still
        // matches.
        QCOMPARE(QDir(startedAt), QDir(dir.path()));
        QVERIFY2(QFileInfo::exists(out + "/board-bom.csv"), qPrintable(QDir(out).entryList().join(' ')));
        QVERIFY(QFileInfo::exists(out + "/board-placement.csv"));

        h.window->fileQuestions.assemblyViewPage = [&](QWidget*, const QString& suggested) {
            startedAt = suggested;
            return dir.filePath("board-assembly.html");
        };
        fileAction(*h.window->layoutWindow(), "Save assembly view…")->trigger();
        // The suggestion is the board's own path with "board.asc" turned into
        // "board-assembly.html".
        QCOMPARE(startedAt, dir.filePath("board-assembly.html"));
        // A file that does not exist has size 0, so this checks both that the page was written and
        // that it has content.
        QVERIFY(QFileInfo(dir.filePath("board-assembly.html")).size() > 0);
    }
};

TW_QT_TEST(FileMenuResultsTest);

} // namespace tw::qt::test

#include "file_menu_results_test.moc"
