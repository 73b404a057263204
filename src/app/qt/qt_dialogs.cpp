#include "app/qt/qt_dialogs.h"

#include "app/qt/file_filter.h"
#include "app/qt/language.h"
#include "app/qt/qt_text.h"
#include "command/questions.h"
#include "common/errors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTime>
#include <QUrl>

namespace tw::qt {
namespace {

// A command shows a busy cursor; while it waits for the user the cursor is the normal one.
class ArrowWhileAsking final {
public:
    ArrowWhileAsking() : m_pushed(QApplication::overrideCursor() != nullptr) {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking() {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_pushed;
};

} // namespace

Answer QtDialogs::message(const std::string& id, const std::string& text, const std::string& title,
                          Buttons buttons) {
    if (beforeShow)
        beforeShow();
    const ArrowWhileAsking arrow;
    QMessageBox box(m_parent);
    box.setWindowTitle(shownText(title));
    // The commands' texts are plain: a "<" in a part name must not turn them into markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(shownText(text));
    if (buttons == Buttons::Ok) {
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The default button is the question's default answer, as the command line's unanswered one.
    const Question* q = findQuestion(id);
    const bool yes = q && parseYesNo(q->defaultAnswer).value_or(false);
    box.setDefaultButton(yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::string QtDialogs::input(const std::string&, const std::string& prompt, const std::string& title,
                             const std::string& defaultText) {
    if (beforeShow)
        beforeShow();
    const ArrowWhileAsking arrow;
    QInputDialog box(m_parent);
    box.setWindowTitle(shownText(title));
    box.setLabelText(shownText(prompt));
    box.setTextValue(toQt(defaultText));
    box.setInputMode(QInputDialog::TextInput);
    if (box.exec() != QDialog::Accepted)
        return {};
    return fromQt(box.textValue());
}

std::optional<std::filesystem::path> QtDialogs::openFile(const std::string&, const std::string& filter,
                                                         const std::string& title) {
    if (beforeShow)
        beforeShow();
    const ArrowWhileAsking arrow;
    if (m_lastFolder.isEmpty())
        m_lastFolder = QDir::currentPath();
    const QString chosen =
        QFileDialog::getOpenFileName(m_parent, shownText(title), m_lastFolder, qtFileFilter(toQt(filter)));
    if (chosen.isEmpty())
        return std::nullopt;
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return pathFromQt(chosen);
}

void QtPlatform::openInTextViewer(const std::filesystem::path& file) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pathToQt(file))))
        throw Error(file.string() + ": the desktop has no application to open it");
}

std::filesystem::path QtPlatform::reportFolder() {
    const QString own = QCoreApplication::applicationDirPath();
    if (!own.isEmpty() && QFileInfo(own).isWritable())
        return pathFromQt(own);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        throw Error("no folder to write reports into");
    return pathFromQt(data);
}

std::string QtPlatform::shortDate() {
    return fromQt(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

std::string QtPlatform::shortTime() {
    return fromQt(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
}

} // namespace tw::qt
