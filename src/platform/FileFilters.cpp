/*
 * Turns the "name|pattern|" list into Qt name filters and gives a chosen path a default extension.
 */
#include "platform/FileFilters.h"

#include <QFileInfo>

QStringList NameFiltersFromPatternList(const QString& patternList) {
    QStringList filters;
    // "Pictures|*.png;*.jpg|" splits into three parts; the last has no partner and is skipped,
    // giving "Pictures (*.png *.jpg)".
    const QStringList parts = patternList.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty() && parts.at(i + 1).isEmpty()) {
            continue;
        }
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
        filters.append(parts.at(i) + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

// "*.png" or ".png" becomes "png"; "plan" gets it, while "plan.svg" or a wildcard extension leaves
// the path as it is.
QString WithDefaultExtension(const QString& path, const QString& defaultExtension) {
    QString extension = defaultExtension;
    if (extension.startsWith(QStringLiteral("*."))) {
        extension = extension.mid(2);
    } else if (extension.startsWith(u'.')) {
        extension = extension.mid(1);
    }
    if (path.isEmpty() || extension.isEmpty() || extension.contains(u'*') ||
        !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return path + u'.' + extension;
}
