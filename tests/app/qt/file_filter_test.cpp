// The commands' filter texts in Qt's form.

#include "app/qt/file_filter.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_text.h"
#include "command/host_attach.h"
#include "hosts/pads/pads_hosts.h"

#include <QTest>

namespace tw::qt::test {

// Feeds comma-separated filter texts to qtFileFilter and compares the result with the form Qt's
// file dialogs take: a name with its patterns in brackets, entries joined by ";;". Qt Test runs
// convert once for each row that convert_data adds, while the last slot takes its texts from
// designDialog.
class FileFilterTest final : public QObject {
    Q_OBJECT

private slots:
    void convert_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("qt");
        // Fields alternate between name and patterns, so these four make two entries. The name
        // keeps its own "(*.*)"; only the pattern *.* becomes *, which in Qt also matches names
        // without a dot.
        QTest::newRow("netlist") << "Files,*.net,所有文件(*.*),*.*"
                                 << "Files (*.net);;所有文件(*.*) (*)";
        QTest::newRow("every file") << "*.*"
                                    << "*";
        QTest::newRow("pattern list") << "*.pcb;*.asc"
                                      << "*.pcb *.asc";
        QTest::newRow("named pattern list") << "PADS Layout,*.pcb;*.asc"
                                            << "PADS Layout (*.pcb *.asc)";
        QTest::newRow("spaces around") << " Files , *.net ; *.NET "
                                       << "Files (*.net *.NET)";
        // The empty second field leaves Files without patterns, so that pair goes and the next is
        // still read in step.
        QTest::newRow("name without patterns dropped") << "Files,,All,*.*"
                                                       << "All (*)";
        QTest::newRow("empty") << ""
                               << "";
    }

    void convert() {
        QFETCH(QString, given);
        QFETCH(QString, qt);
        QCOMPARE(qtFileFilter(given), qt);
    }

    // The PADS design dialogues show the ASCII files this program reads beside PADS's own.
    void designDialoguesOfferTheAsciiFiles() {
        QCOMPARE(qtFileFilter(toQt(designDialog(pads::DesignKind::Board).filter)),
                 QString("PADS Layout Files (*.pcb *.asc);;所有文件(*.*) (*)"));
        QCOMPARE(qtFileFilter(toQt(designDialog(pads::DesignKind::Schematic).filter)),
                 QString("PADS Logic Files (*.sch *.txt);;所有文件(*.*) (*)"));
    }
};

TW_QT_TEST(FileFilterTest);

} // namespace tw::qt::test

#include "file_filter_test.moc"
