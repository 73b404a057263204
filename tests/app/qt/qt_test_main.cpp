// Runs every registered Qt Test class; the exit status counts the failed classes.

#include "app/qt/fonts.h"
#include "app/qt/qt_test_registry.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

int main(int argc, char** argv) {
    // Settings (the recent files, the chosen encoding) and data go to a folder of this run alone,
    // never the user's own nor one that another run, or a run that died, shares.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath("config")), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.filePath("data")), 1);
    setenv("XDG_CACHE_HOME", qPrintable(home.filePath("cache")), 1);
    QApplication app(argc, argv);
    tw::qt::setUpApplicationLook(); // as the program itself draws
    int failed = 0;
    for (const auto& make : tw::qt::test::registry()) {
        const auto test = make();
        if (QTest::qExec(test.get(), argc, argv) != 0)
            ++failed;
    }
    return failed;
}
