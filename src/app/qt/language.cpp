#include "app/qt/language.h"

#include "app/qt/qt_text.h"
#include "common/shown_text.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QTranslator>

namespace tw::qt {
namespace {

const char* kSetting = "language";

} // namespace

void useLanguage(const QString& lang) {
    const QString chosen = lang.isEmpty() ? QSettings().value(kSetting).toString() : lang;
    const bool english =
        chosen == "en" || (chosen.isEmpty() && QLocale::system().uiLanguages().value(0).startsWith("en"));
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    if (english && translator.load(":/i18n/tallowin_en.qm"))
        QCoreApplication::installTranslator(&translator);
}

QString shownText(const std::string& text) {
    return toQt(translateShown(
        text, [](const char* s) { return fromQt(QCoreApplication::translate(kShownContext, s)); }));
}

QAction* makeLanguageAction(QWidget* owner) {
    auto* menu = new QMenu(QCoreApplication::translate("tw::qt::Language", "语言 (Language)"), owner);
    menu->setObjectName("languageMenu");
    // Every window builds its texts once, so a choice shows from the next start on; the menu says so.
    QAction* note = menu->addAction(QCoreApplication::translate("tw::qt::Language", "下次启动时生效"));
    note->setObjectName("language-note");
    note->setEnabled(false);
    menu->addSeparator();
    auto* group = new QActionGroup(menu);
    const QString saved = QSettings().value(kSetting).toString();
    const std::pair<QString, QString> choices[] = {
        {"", QCoreApplication::translate("tw::qt::Language", "按系统设置")},
        {"zh", "中文"},
        {"en", "English"}};
    for (const auto& [code, name] : choices) {
        QAction* a = menu->addAction(name);
        a->setObjectName("language-" + (code.isEmpty() ? QString("locale") : code));
        a->setCheckable(true);
        a->setChecked(code == saved);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, menu, [code] { QSettings().setValue(kSetting, code); });
    }
    return menu->menuAction();
}

} // namespace tw::qt
