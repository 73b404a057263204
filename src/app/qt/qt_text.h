#pragma once
// Texts and paths between the core (UTF-8 std::string, std::filesystem::path) and Qt.

#include <QFile>
#include <QString>

#include <filesystem>
#include <string>

namespace tw::qt {

inline QString toQt(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string fromQt(const QString& s) {
    return s.toStdString();
}

inline QString pathToQt(const std::filesystem::path& p) {
    return QFile::decodeName(p.native().c_str());
}
inline std::filesystem::path pathFromQt(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

} // namespace tw::qt
