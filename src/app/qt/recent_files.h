#pragma once
// The files a window opened or saved lately, newest first, kept between runs.

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace tw::qt {

class RecentFiles final {
public:
    // kind names the list: workbooks, boards and schematics are listed apart.
    explicit RecentFiles(QString kind) : m_key("recent/" + std::move(kind)) {}

    QStringList files() const;
    void add(const QString& path);
    void remove(const QString& path);

    // Fills menu with the files, each opening by open; a file that is gone is dropped when chosen.
    void fillMenu(QMenu* menu, const std::function<void(const QString&)>& open);

    static constexpr int kLength = 8;

private:
    void store(const QStringList& files);

    QString m_key;
};

// The text encoding chosen in the tool window, kept in the same settings as the recent files; ""
// for the automatic UTF-8 / GB18030 choice.
QString savedTextEncoding();
void saveTextEncoding(const QString& name);

} // namespace tw::qt
