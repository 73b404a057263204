// Runs every registered Qt Test class; the exit status counts the failed classes.

#include "app/qt/fonts.h"
#include "app/qt/qt_test_registry.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char** argv) {
    // Settings (the recent files, the text encoding) go to a test folder, never the user's own,
    // and one of this run only: test mode keeps them under $HOME, which other runs share.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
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
