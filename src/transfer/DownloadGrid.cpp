#include "transfer/DownloadGrid.h"

#include <QString>

#include <algorithm>
#include <array>
#include <span>

#include "grid/GridModel.h"
#include "text/CSpace.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ReceivedText.h"

namespace {

constexpr int kLastFieldColumn = 7;

qsizetype IndexOfComma(QStringView text, qsizetype from = 0) {
    return text.indexOf(u',', from);
}
qsizetype IndexOfComma(QByteArrayView bytes, qsizetype from = 0) {
    return bytes.indexOf(',', from);
}

// The record's fields, from column 1 on: the kind letter as it stands, the others trimmed of
// C-locale white space (a full-width space in a point code is part of the code).
// Returns how many there are (none without a comma after a first field). Commas and white space
// never occur inside a double-byte character, so code-page bytes split as their text would.
template <typename View>
int SplitRecord(View line, std::array<View, kLastFieldColumn>& fields) {
    qsizetype comma = IndexOfComma(line);
    if (comma <= 0) {
        return 0;
    }
    fields[0] = line.first(comma);
    for (int col = 2; col <= kLastFieldColumn; ++col) {
        const qsizetype start = comma + 1;
        comma = IndexOfComma(line, start);
        if (comma < 0) {
            fields[static_cast<size_t>(col - 1)] = CSpace::Trim(line.sliced(start));
            return col;
        }
        fields[static_cast<size_t>(col - 1)] = CSpace::Trim(line.sliced(start, comma - start));
    }
    return kLastFieldColumn;
}

}  // namespace

void FillGridRow(GridModel& grid, int row, QStringView line) {
    std::array<QStringView, kLastFieldColumn> fields;
    const int count = SplitRecord(line, fields);
    grid.SetRowTexts(row, 1,
                     std::span<const QStringView>(fields.data(), static_cast<size_t>(count)));
}

void FillGridFromText(GridModel& grid, QByteArrayView received) {
    // Records end at the end mark; the raw file's bytes have every line end as CR LF.
    const qsizetype endMark = received.indexOf(ReceivedText::kEot);
    const QByteArray fileBytes =
        RawDownloadFile::FileBytes(endMark < 0 ? received : received.first(endMark));
    const QByteArrayView view(fileBytes);
    static constexpr QByteArrayView kLineEnd = "\r\n";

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
        // The row number and the record's fields go into the row in one piece, as the bytes
        // came: the grid holds code-page bytes.
        std::array<QByteArrayView, kLastFieldColumn> fields;
        int count = 0;
        const qsizetype end = view.indexOf(kLineEnd, start);
        if (end >= 0) {
            count = SplitRecord(view.sliced(start, end - start), fields);
            start = end + 2;
        }
        grid.SetRowBytes(
            row, std::span<const QByteArrayView>(fields.data(), static_cast<size_t>(count)), true);
    }
}
