#pragma once
// The commands' open-file filters in Qt's form.

#include <QString>

namespace tw::qt {

// "Files,*.net,所有文件(*.*),*.*" -> "Files (*.net);;所有文件(*.*) (*)": pairs of name and
// patterns; patterns split by ";" join with spaces and "*.*" becomes "*". A lone item is a pattern.
QString qtFileFilter(const QString& filter);

} // namespace tw::qt
