#include "app/qt/app_menus.h"

#include "app/qt/recent_files.h"

#include "common/version.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace tw::qt {

QString appIconPath() {
    return QStringLiteral(":/icons/tallowin.svg");
}

void addDocumentActions(QMenu* file, RecentFiles& recent, const DocumentActions& actions) {
    file->addAction(QObject::tr("&Open..."), QKeySequence::Open, actions.open);
    QMenu* recentMenu = file->addMenu(QObject::tr("Open &Recent"));
    recentMenu->setObjectName("recent");
    QObject::connect(
        recentMenu, &QMenu::aboutToShow, recentMenu,
        [recentMenu, &recent, openPath = actions.openPath] { recent.fillMenu(recentMenu, openPath); });
    file->addAction(QObject::tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), actions.save);
    file->addAction(QObject::tr("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                    actions.saveAs);
}

void addUndoActions(QMenu* edit, QAction* undo, QAction* redo) {
    undo->setObjectName("undo");
    undo->setShortcut(QKeySequence::Undo);
    redo->setObjectName("redo");
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addActions({undo, redo});
}

void addQuitAction(QMenu* file) {
    QAction* quit =
        file->addAction(QObject::tr("&Quit"), QKeySequence::Quit, [] { QApplication::closeAllWindows(); });
    // Some desktops bind no key to Quit; the program's users expect Ctrl+Q everywhere.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setObjectName("quit");
}

std::unique_ptr<QMessageBox> makeAboutBox(QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName("about");
    box->setWindowTitle(QObject::tr("About Tallowin"));
    box->setIconPixmap(QIcon(appIconPath()).pixmap(64, 64));
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Tallowin %1").arg(QString::fromUtf8(kVersion)));
    box->setInformativeText(
        QObject::tr("Builds and maintains bills of materials of printed-circuit boards from Protel, OrCAD "
                    "and PADS designs, as xlsx workbooks.\n\nThe command line is tallowin-cli."));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

void addHelpMenu(QMenuBar* bar, QWidget* window) {
    QMenu* help = bar->addMenu(QObject::tr("&Help"));
    QAction* about =
        help->addAction(QObject::tr("&About Tallowin"), window, [window] { makeAboutBox(window)->exec(); });
    about->setObjectName("aboutAction");
}

AskUnsaved unsavedQuestionOver(QWidget* parent) {
    return [guard = QPointer<QWidget>(parent)](const QString& text) {
        QMessageBox box(guard);
        box.setWindowTitle("Tallowin");
        box.setIcon(QMessageBox::Warning);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedChoice::Save;
        case QMessageBox::Discard:
            return UnsavedChoice::Discard;
        default:
            return UnsavedChoice::Cancel;
        }
    };
}

QStringList droppedFiles(const QMimeData* data, const QStringList& endings) {
    QStringList out;
    if (!data || !data->hasUrls())
        return out;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && endings.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
            out << path;
    }
    return out;
}

} // namespace tw::qt
