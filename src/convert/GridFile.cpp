#include "convert/GridFile.h"

#include <array>

#include "grid/GridModel.h"
#include "text/CodePage.h"
#include "text/Fields.h"
#include "text/TextFile.h"

namespace GridFile {

QString Format(const GridModel& grid) {
    QString out;
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    for (int row = 1; row < rows; ++row) {
        // Up to the last non-empty cell: later empty cells leave no trailing commas.
        int last = cols - 1;
        while (last >= 1 && grid.CellText(row, last).isEmpty()) {
            --last;
        }
        if (last < 1) {
            continue;
        }
        for (int col = 1; col <= last; ++col) {
            out += grid.CellText(row, col);
            if (col < last) {
                out += u',';
            }
        }
        out += u'\n';
    }
    return out;
}

std::optional<GridCells> ReadGridLine(QStringView line) {
    const qsizetype space = line.indexOf(u' ');
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0) {
        return std::nullopt;  // without a comma there are no cells, spaces or not
    }
    const qsizetype firstEnd = (space < 0 || comma < space) ? comma : space;

    GridCells cells;
    cells[0] = line.first(firstEnd).toString();
    CutFields(line.sliced(firstEnd + 1), u',', std::span(cells).subspan(1));
    return cells;
}

void Load(const QByteArray& content, GridModel& grid) {
    constexpr int kMinimumRows = GridModel::kDefaultRows;
    GridModel::BulkUpdate bulk(grid);
    int row = 0;
    // Line by line straight from the file's bytes: a large file is never held twice.
    TextFile::ForEachLine(QByteArrayView(content), [&](QByteArrayView bytes) {
        const std::optional<GridCells> cells = ReadGridLine(CodePage::Decode(bytes));
        if (!cells) {
            return;  // a line that gives no cells takes no row (and never touches the titles)
        }
        ++row;
        grid.SetRows(row + 1);
        // The row number and the seven cells go into the row in one piece.
        const QString number = QString::number(row);
        std::array<QStringView, 8> texts;
        texts[0] = number;
        for (size_t col = 1; col <= 7; ++col) {
            texts[col] = (*cells)[col - 1];
        }
        grid.SetRowTexts(row, 0, texts);
    });
    if (row < kMinimumRows) {
        grid.SetRows(kMinimumRows);
    }
}

}  // namespace GridFile
