#include "reports/ReportFields.h"

#include "convert/RecordFormat.h"

namespace ReportFields {

namespace {

bool IsCSpace(QChar c) {
    switch (c.unicode()) {
        case u' ':
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool HasMark(const QString& markCell, char upper) {
    qsizetype start = 0;
    while (start < markCell.size() && IsCSpace(markCell.at(start))) {
        ++start;
    }
    if (markCell.size() - start != 1) {
        return false;
    }
    const QChar mark = markCell.at(start);
    return mark == QLatin1Char(upper) || mark == QChar(QLatin1Char(upper)).toLower();
}

QString TrimTrailing(const QString& cell) {
    qsizetype end = cell.size();
    while (end > 0 && IsCSpace(cell.at(end - 1))) {
        --end;
    }
    return cell.left(end);
}

QString PointNumber(const QString& cell, int recordsWritten) {
    const QString trimmed = TrimTrailing(cell);
    return trimmed.isEmpty() ? QString::number(recordsWritten) : trimmed;
}

QString Fixed3(double value) {
    // The same "%.3f" as the coordinate files, whatever locale the desktop set.
    RecordBuffer text;
    AppendFixed3(text, value);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ReportFields
