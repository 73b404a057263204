// tallowin: the window. `tallowin --screenshot DIR [NETLIST]` draws the window, and the workbook
// window after Create BOM on NETLIST, into PNG files in DIR, answering the questions itself.

#include "app/qt/fonts.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_text.h"
#include "app/qt/tool_window.h"
#include "app/qt/workbook_window.h"
#include "hosts/scripted_dialogs.h"
#include "hosts/sheet/sheet_app.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStyleFactory>

#include <cstdio>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool grabTo(QWidget& w, const QString& file) {
    settle();
    if (w.grab().save(file))
        return true;
    std::fprintf(stderr, "tallowin: cannot write %s\n", qPrintable(file));
    return false;
}

int screenshots(const QString& dir, const QString& netlist) {
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "tallowin: cannot create %s\n", qPrintable(dir));
        return 1;
    }
    tw::ToolState state;
    tw::sheet::SheetApp excel;
    tw::ScriptedDialogs dialogs;
    dialogs.answer(tw::question::kNetlist, tw::qt::fromQt(netlist));
    dialogs.answer(tw::question::kPrefixMode, "");
    tw::FixedPlatform platform(tw::qt::pathFromQt(QDir::tempPath()));
    tw::qt::ToolWindow window(state, excel, dialogs, platform);
    window.show();
    if (!grabTo(window, QDir(dir).filePath("main-window.png")))
        return 1;
    if (netlist.isEmpty())
        return 0;
    window.findChild<QComboBox*>("Combo1")->setEditText("Protel99se");
    window.findChild<QPushButton*>("Command1")->click();
    for (const std::string& m : dialogs.messages())
        std::fprintf(stderr, "tallowin: %s\n", m.c_str());
    tw::qt::WorkbookWindow& books = window.workbookWindow();
    books.resize(820, 520);
    const bool ok = grabTo(books, QDir(dir).filePath("workbook-window.png"));
    books.discardAndClose();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallowin");
    // A style that draws the colours the window asks for on every desktop.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font = QApplication::font();
    tw::qt::useCjkFallback(font);
    QApplication::setFont(font);

    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == "--screenshot")
        return screenshots(args[2], args.size() >= 4 ? args[3] : QString());
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: tallowin [--screenshot DIR [NETLIST]]\n");
        return 2;
    }

    tw::ToolState state;
    tw::sheet::SheetApp excel;
    tw::qt::QtDialogs dialogs;
    tw::qt::QtPlatform platform;
    tw::qt::ToolWindow window(state, excel, dialogs, platform);
    dialogs.setParent(&window);
    dialogs.beforeShow = [&window] { window.refreshWorkbooks(); };
    window.show();
    return QApplication::exec();
}
