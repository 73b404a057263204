// The platform in Qt: where reports go and the dates written into them.

#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_test_registry.h"
#include "app/qt/qt_text.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

namespace tw::qt::test {

class QtPlatformTest final : public QObject {
    Q_OBJECT

private slots:
    // The program's folder is writable here, so reports go beside the program.
    void reportsGoBesideTheProgram() {
        QtPlatform platform;
        const QString folder = pathToQt(platform.reportFolder());
        QCOMPARE(QFileInfo(folder).canonicalFilePath(),
                 QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    }

    void shortDateIsTheLocalesShortForm() {
        QtPlatform platform;
        QCOMPARE(toQt(platform.shortDate()),
                 QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        QVERIFY(!platform.shortTime().empty());
    }
};

TW_QT_TEST(QtPlatformTest);

} // namespace tw::qt::test

#include "qt_platform_test.moc"
