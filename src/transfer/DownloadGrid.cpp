#include "transfer/DownloadGrid.h"

#include <QString>

#include <algorithm>

#include "text/CodePage.h"
#include "grid/GridModel.h"

namespace {

constexpr int kLastFieldColumn = 7;

bool IsFieldSpace(QChar c) {
    switch (c.unicode()) {
        case u' ':
        case u'\t':
        case u'\r':
        case u'\n':
        case u'\v':
        case u'\f':
            return true;
        default:
            return false;
    }
}

// Only these six count as white space: a full-width space in a point code is part of the code.
QStringView TrimField(QStringView field) {
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && IsFieldSpace(field[begin])) {
        ++begin;
    }
    while (end > begin && IsFieldSpace(field[end - 1])) {
        --end;
    }
    return field.sliced(begin, end - begin);
}

}  // namespace

void FillGridRow(GridModel& grid, int row, QStringView line) {
    qsizetype comma = line.indexOf(u',');
    if (comma <= 0) {
        return;
    }
    grid.SetTextMatrix(row, 1, line.first(comma).toString());
    for (int col = 2; col <= kLastFieldColumn; ++col) {
        const qsizetype start = comma + 1;
        comma = line.indexOf(u',', start);
        if (comma < 0) {
            grid.SetTextMatrix(row, col, TrimField(line.sliced(start)).toString());
            return;
        }
        grid.SetTextMatrix(row, col, TrimField(line.sliced(start, comma - start)).toString());
    }
}

void FillGridFromText(GridModel& grid, QByteArrayView received) {
    // CR, LF and commas are single bytes that never occur inside a double-byte character, so
    // decoding first and splitting afterwards cuts exactly where the bytes would be cut.
    const QString text = CodePage::Decode(received);
    const QStringView view(text);
    static constexpr QStringView kLineEnd = u"\r\n";

    qsizetype lines = 0;
    for (qsizetype p = view.indexOf(kLineEnd); p >= 0; p = view.indexOf(kLineEnd, p + 2)) {
        ++lines;
    }
    const int rows = static_cast<int>(std::max<qsizetype>(lines, 1));

    GridModel::BulkUpdate bulk(grid);
    grid.SetRows(1);  // drops the progress row and every old record
    grid.SetRows(rows + 1);
    qsizetype start = 0;
    for (int row = 1; row <= rows; ++row) {
        const qsizetype end = view.indexOf(kLineEnd, start);
        if (end >= 0) {
            FillGridRow(grid, row, view.sliced(start, end - start));
            start = end + 2;
        }
        grid.SetTextMatrix(row, 0, QString::number(row));
    }
}
