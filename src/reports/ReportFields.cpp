#include "reports/ReportFields.h"

#include <array>
#include <charconv>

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
    // std::to_chars spells the value as printf's "%.3f" does in the C locale ("-0.000" for a tiny
    // negative height difference included), whatever locale the desktop set.
    std::array<char, 512> buffer;  // the largest double has 309 integer digits
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 3);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

}  // namespace ReportFields
