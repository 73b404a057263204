#include "cli/cli_language.h"

#include "common/shown_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace tw::cli {

bool isLanguageName(std::string_view lang) {
    return lang.empty() || lang == "zh" || lang == "en";
}

void useLanguage(std::string_view lang) {
    const bool english =
        lang == "en" || (lang.empty() && QLocale::system().uiLanguages().value(0).startsWith("en"));
    if (!english)
        return;
    // Qt installs a translator only into an application; both live as long as the program.
    static int argc = 1;
    static char name[] = "tallowin-cli";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTranslator translator;
    if (translator.isEmpty() && translator.load(":/i18n/tallowin_en.qm"))
        QCoreApplication::installTranslator(&translator);
}

std::string shownText(const std::string& text) {
    return translateShown(
        text, [](const char* s) { return QCoreApplication::translate(kShownContext, s).toStdString(); });
}

} // namespace tw::cli
