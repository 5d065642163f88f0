#pragma once

#include <QString>
#include <QStringList>

// Turns a classic filter list "name|pattern|name|pattern|" into the name filters of a Qt file
// dialog ("name (pattern)"), in order.
QStringList NameFiltersFromPatternList(const QString& patternList);

// Applies a default extension such as "*.txt" or "txt" to a chosen file name that has none.
QString WithDefaultExtension(const QString& path, const QString& defaultExtension);
