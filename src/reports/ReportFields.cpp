#include "reports/ReportFields.h"

#include "convert/RecordFormat.h"
#include "text/CSpace.h"

namespace ReportFields {

bool HasMark(const QString& markCell, char upper) {
    const QStringView trimmed = CSpace::TrimLeading(QStringView(markCell));
    if (trimmed.size() != 1) {
        return false;
    }
    const QChar mark = trimmed.front();
    return mark == QLatin1Char(upper) || mark == QChar(QLatin1Char(upper)).toLower();
}

QString PointNumber(const QString& cell, int recordsWritten) {
    const QStringView trimmed = CSpace::TrimTrailing(QStringView(cell));
    return trimmed.isEmpty() ? QString::number(recordsWritten) : trimmed.toString();
}

QString Fixed3(double value) {
    // The same "%.3f" as the coordinate files, whatever locale the desktop set.
    RecordBuffer text;
    AppendFixed3(text, value);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ReportFields
