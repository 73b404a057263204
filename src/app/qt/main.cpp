// tallowin: the window. `--layout FILE` / `--logic FILE` open a design as the running PADS
// Layout / Logic; other files (the desktop's "Open With") open as dropped ones do. `tallowin --screenshot DIR
// [NETLIST] [--layout FILE]` draws the icon, the window, the About box, the workbook window after Create BOM
// on NETLIST and the design window of FILE, whole and zoomed in, into PNG files in DIR, answering the
// questions itself.

#include "app/qt/app_menus.h"
#include "app/qt/design_window.h"
#include "app/qt/fonts.h"
#include "app/qt/language.h"
#include "app/qt/pads_plan.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_text.h"
#include "app/qt/tool_window.h"
#include "app/qt/workbook_window.h"
#include "command/questions.h"
#include "command/scripted_dialogs.h"
#include "command/workspace.h"
#include "common/errors.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <csignal>
#include <cstdio>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool saved(const QPixmap& picture, const QString& file) {
    if (picture.save(file))
        return true;
    std::fprintf(stderr, "tallowin: cannot write %s\n", qPrintable(file));
    return false;
}

bool grabTo(QWidget& w, const QString& file) {
    settle();
    return saved(w.grab(), file);
}

// The board whole, then its plan zoomed in around the first part.
bool boardShots(tw::qt::DesignWindow& board, tw::pads::Document& doc, const QDir& dir) {
    board.resize(1000, 560);
    if (!grabTo(board, dir.filePath("design-window.png")))
        return false;
    tw::qt::DesignPlan& plan = *board.plan();
    const tw::pads::Component& first = doc.component(0);
    plan.zoomAt(plan.designToWidget().map(QPointF(first.positionX(), first.positionY())), 3.5);
    return grabTo(board, dir.filePath("design-window-zoomed.png"));
}

struct Designs {
    QString layout;
    QString logic;
};

// Opens the designs asked for as the running applications; false after saying why one failed.
bool openDesigns(tw::pads::PadsHosts& pads, const Designs& designs) {
    for (const auto& [app, file] :
         {std::pair{&pads.layout, designs.layout}, std::pair{&pads.logic, designs.logic}}) {
        if (file.isEmpty())
            continue;
        try {
            app->start();
            app->visible = true;
            app->open(tw::qt::pathFromQt(file));
        } catch (const tw::Error& e) {
            std::fprintf(stderr, "tallowin: %s\n", e.what());
            return false;
        }
    }
    return true;
}

int screenshots(const QString& dir, const QString& netlist, const Designs& designs) {
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "tallowin: cannot create %s\n", qPrintable(dir));
        return 1;
    }
    tw::ScriptedDialogs dialogs;
    dialogs.answer(tw::question::kNetlist, tw::qt::fromQt(netlist));
    dialogs.answer(tw::question::kPrefixMode, "");
    tw::FixedPlatform platform(tw::qt::pathFromQt(QDir::tempPath()));
    tw::Workspace workspace(dialogs, platform);
    tw::pads::PadsHosts& pads = *workspace.pads();
    tw::qt::ToolWindow window(workspace);
    window.show();
    if (!saved(QIcon(tw::qt::appIconPath()).pixmap(128, 128), QDir(dir).filePath("icon.png")) ||
        !grabTo(window, QDir(dir).filePath("main-window.png")))
        return 1;
    const auto about = tw::qt::makeAboutBox(&window);
    about->show();
    const bool aboutShot = grabTo(*about, QDir(dir).filePath("about-box.png"));
    about->close();
    if (!aboutShot)
        return 1;
    // A question as a command shows it, in the language chosen.
    QInputDialog question(&window);
    question.setWindowTitle("Tallowin");
    question.setLabelText(
        tw::qt::shownText(std::string(tw::findQuestion(tw::question::kPrefixMode)->prompt)));
    question.show();
    const bool questionShot = grabTo(question, QDir(dir).filePath("question.png"));
    question.close();
    if (!questionShot)
        return 1;
    if (!designs.layout.isEmpty()) {
        if (!openDesigns(pads, {designs.layout, {}}))
            return 1;
        tw::qt::DesignWindow& board = *window.layoutWindow();
        const bool ok = pads.layout.activeDocument()->componentCount() > 0 &&
                        boardShots(board, *pads.layout.activeDocument(), QDir(dir));
        board.discardAndClose();
        if (!ok)
            return 1;
    }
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
    std::signal(SIGXFSZ, SIG_IGN); // past `ulimit -f` a save fails with a message, not a silent death
    QApplication app(argc, argv);
    tw::qt::setUpApplicationLook();

    const QStringList args = QApplication::arguments();
    Designs designs;
    QString shots, netlist;
    QStringList files;
    QString lang;
    bool wrong = false;
    for (int i = 1; i < args.size() && !wrong; ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--lang" && hasValue && (args[i + 1] == "zh" || args[i + 1] == "en"))
            lang = args[++i];
        else if (args[i] == "--layout" && hasValue)
            designs.layout = args[++i];
        else if (args[i] == "--logic" && hasValue)
            designs.logic = args[++i];
        else if (args[i] == "--screenshot" && hasValue && shots.isEmpty())
            shots = args[++i];
        else if (!shots.isEmpty() && netlist.isEmpty() && !args[i].startsWith("--"))
            netlist = args[i];
        else if (shots.isEmpty() && !args[i].startsWith("--"))
            files << QFileInfo(args[i]).absoluteFilePath();
        else
            wrong = true;
    }
    if (wrong) {
        std::fprintf(stderr, "usage: tallowin [--lang zh|en] [--layout FILE] [--logic FILE] [FILE...]\n"
                             "       tallowin [--lang zh|en] --screenshot DIR [NETLIST] [--layout FILE]\n");
        return 2;
    }
    tw::qt::useLanguage(lang);
    if (!shots.isEmpty())
        return screenshots(shots, netlist, designs);

    tw::qt::QtDialogs dialogs;
    tw::qt::QtPlatform platform;
    tw::Workspace workspace(dialogs, platform);
    tw::qt::ToolWindow window(workspace);
    dialogs.setParent(&window);
    dialogs.beforeShow = [&window] {
        window.refreshWorkbooks();
        window.refreshDesigns();
    };
    window.show();
    if (!openDesigns(*workspace.pads(), designs))
        return 1;
    for (const QString& f : files)
        if (!window.openDropped(f))
            std::fprintf(stderr, "tallowin: %s: not a workbook (.xlsx), board (.asc) or schematic (.txt)\n",
                         qPrintable(f));
    return QApplication::exec();
}
