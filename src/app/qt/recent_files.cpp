/*
 * Keeps each list of recent paths in the user's settings and shows it as a menu. Nothing is cached
 * here: files() reads the stored list, and add() and remove() change a copy and store it whole.
 */
#include "app/qt/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace tw::qt {
namespace {

// ~/.config/Tallowin.conf: the recent files and the text encoding.
QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tallowin");
}

} // namespace

QStringList RecentFiles::files() const {
    return settings().value(m_key).toStringList();
}

void RecentFiles::store(const QStringList& files) {
    settings().setValue(m_key, files);
}

void RecentFiles::add(const QString& path) {
    if (path.isEmpty())
        return;
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    // Dropping the old entry first moves a reopened file to the front instead of listing it twice.
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > kLength)
        list.removeLast();
    store(list);
}

void RecentFiles::remove(const QString& path) {
    QStringList list = files();
    // Matches the stored absolute path as written; a relative path would remove nothing.
    list.removeAll(path);
    store(list);
}

void RecentFiles::fillMenu(QMenu* menu, const std::function<void(const QString&)>& open) {
    menu->clear();
    const QStringList list = files();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString path = list[i];
        // Numbered from 1 as mnemonics; the full path shows which of two same names it is.
        menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), menu,
                        [this, path, open] {
                            // Runs when the entry is chosen, so this object must outlive the
                            // menu's actions. A vanished file leaves the settings, but its entry
                            // stays until the menu is filled again.
                            if (!QFileInfo::exists(path)) {
                                remove(path);
                                return;
                            }
                            open(path);
                        });
    }
    menu->setEnabled(!list.isEmpty());
}

QString savedTextEncoding() {
    return settings().value("textEncoding").toString();
}

void saveTextEncoding(const QString& name) {
    settings().setValue("textEncoding", name);
}

} // namespace tw::qt
