// Runs every registered Qt Test class; the exit status counts the failed classes.

#include "app/qt/fonts.h"
#include "qt_test_registry.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallowin");
    // As the program itself draws.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font = QApplication::font();
    tw::qt::useCjkFallback(font);
    QApplication::setFont(font);
    int failed = 0;
    for (const auto& make : tw::qt::test::registry()) {
        const auto test = make();
        if (QTest::qExec(test.get(), argc, argv) != 0)
            ++failed;
    }
    return failed;
}
