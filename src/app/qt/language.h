#pragma once
// The language the window speaks: Chinese (the texts' own) or English, by --lang, the saved
// preference, or the locale. Only shown texts follow it, never what goes into files.

#include <QString>

#include <string>

class QAction;
class QWidget;

namespace tw::qt {

// Installs the translation for lang ("zh", "en"; "" asks the preference, then the locale).
void useLanguage(const QString& lang);
// A text of the core in the language chosen.
QString shownText(const std::string& text);
// The window's language choice, saved for the next start.
QAction* makeLanguageAction(QWidget* owner);

} // namespace tw::qt
