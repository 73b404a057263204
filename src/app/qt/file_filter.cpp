/*
 * Rewrites a flat comma-separated list of names and patterns as the single string Qt's file
 * dialogs take, converting each pattern half separately and dropping entries without a usable
 * pattern.
 */
#include "app/qt/file_filter.h"

#include <QStringList>

namespace tw::qt {
namespace {

QString qtPatterns(const QString& patterns) {
    QStringList out;
    for (QString p : patterns.split(';', Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        // "*.*" asks for every file, also those without a dot.
        out << (p == "*.*" ? QStringLiteral("*") : p);
    }
    return out.join(' ');
}

} // namespace

QString qtFileFilter(const QString& filter) {
    const QStringList items = filter.split(',');
    QStringList out;
    // Stops before an unpaired last item: five items give pairs 0-1 and 2-3, leaving item 4 for
    // below.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString patterns = qtPatterns(items[i + 1]);
        if (!patterns.isEmpty())
            out << items[i].trimmed() + " (" + patterns + ")";
    }
    if (items.size() % 2 == 1) {
        const QString lone = qtPatterns(items.back());
        if (!lone.isEmpty())
            out << lone;
    }
    return out.join(";;");
}

} // namespace tw::qt
