#include "transfer/DownloadGrid.h"

#include <QString>

#include <algorithm>
#include <array>
#include <span>

#include "grid/GridModel.h"
#include "text/CSpace.h"
#include "text/CodePage.h"
#include "transfer/RawDownloadFile.h"
#include "transfer/ReceivedText.h"

namespace {

constexpr int kLastFieldColumn = 7;

// The record's fields, from column 1 on: the kind letter as it stands, the others trimmed of
// C-locale white space (a full-width space in a point code is part of the code).
// Returns how many there are (none without a comma after a first field).
int SplitRecord(QStringView line, std::array<QStringView, kLastFieldColumn>& fields) {
    qsizetype comma = line.indexOf(u',');
    if (comma <= 0) {
        return 0;
    }
    fields[0] = line.first(comma);
    for (int col = 2; col <= kLastFieldColumn; ++col) {
        const qsizetype start = comma + 1;
        comma = line.indexOf(u',', start);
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
    // CR, LF and commas are single bytes that never occur inside a double-byte character, so
    // decoding first and splitting afterwards cuts exactly where the bytes would be cut.
    const QString text = CodePage::Decode(fileBytes);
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
        // The row number and the record's fields go into the row in one piece.
        const QString number = QString::number(row);
        std::array<QStringView, kLastFieldColumn + 1> cells;
        cells[0] = number;
        int count = 0;
        const qsizetype end = view.indexOf(kLineEnd, start);
        if (end >= 0) {
            std::array<QStringView, kLastFieldColumn> fields;
            count = SplitRecord(view.sliced(start, end - start), fields);
            std::copy_n(fields.begin(), count, cells.begin() + 1);
            start = end + 2;
        }
        grid.SetRowTexts(
            row, 0, std::span<const QStringView>(cells.data(), static_cast<size_t>(count + 1)));
    }
}
