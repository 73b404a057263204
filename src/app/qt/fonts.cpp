#include "app/qt/fonts.h"

#include "app/qt/app_menus.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QStyleFactory>

namespace tw::qt {
namespace {

// SimSun first, as the window was drawn with it; then the families Linux desktops carry.
const QStringList kCandidates = {"宋体",
                                 "SimSun",
                                 "NSimSun",
                                 "Noto Sans CJK SC",
                                 "Noto Serif CJK SC",
                                 "Source Han Sans SC",
                                 "WenQuanYi Micro Hei",
                                 "WenQuanYi Zen Hei",
                                 "AR PL UMing CN",
                                 "Droid Sans Fallback"};

} // namespace

QStringList cjkFamilies() {
    QStringList found;
    for (const QString& f : kCandidates)
        if (QFontDatabase::hasFamily(f))
            found << f;
    return found;
}

void useCjkFallback(QFont& font) {
    const QStringList cjk = cjkFamilies();
    if (cjk.isEmpty())
        return;
    // The Latin face stays the desktop's; Chinese characters come from the CJK families.
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    for (const QString& f : cjk)
        if (!families.contains(f))
            families << f;
    font.setFamilies(families);
}

QFont printFont(double points, bool bold) {
    QFont font = QApplication::font();
    const QStringList families = font.families();
    font.setFamilies({QFontInfo(QFont(families.isEmpty() ? font.family() : families.front())).family()});
    useCjkFallback(font);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont findBoxFont() {
    QFont font;
    const QStringList cjk = cjkFamilies();
    if (!cjk.isEmpty())
        font.setFamilies(cjk);
    font.setPointSizeF(9.75);
    return font;
}

void setUpApplicationLook() {
    QApplication::setApplicationName("Tallowin");
    QApplication::setWindowIcon(QIcon(appIconPath()));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName("org.tallowin.Tallowin");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font = QApplication::font();
    useCjkFallback(font);
    QApplication::setFont(font);
}

} // namespace tw::qt
