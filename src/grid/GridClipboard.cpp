/*
 * Converts between grid cells and tab-separated text. Copy quotes only cells that need it and ends
 * every row with a line break, and Parse undoes that quoting. Paste writes parsed rows cell by
 * cell, adding rows at the bottom but never columns, while Erase empties cells. Both start no
 * lower than row 1 and column 1, and both mark the grid edited only when a cell's text changed, so
 * pasting identical text leaves nothing unsaved.
 */
#include "grid/GridClipboard.h"

#include <QStringList>

#include <algorithm>

#include "grid/GridModel.h"

namespace GridClipboard {

namespace {

// Example: a"b becomes "a""b", and a cell with none of the four characters is returned unchanged.
QString Quoted(const QString& cell) {
    if (!cell.contains(u'\t') && !cell.contains(u'\n') && !cell.contains(u'\r') &&
        !cell.contains(u'"')) {
        return cell;
    }
    return u'"' + QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

}  // namespace

// Every row, the last included, ends with a line break, which Parse reads as the end of that row
// rather than the start of an empty one.
QString Copy(const GridModel& grid, const Range& range) {
    QString text;
    for (int row = range.top; row <= range.bottom; ++row) {
        for (int col = range.left; col <= range.right; ++col) {
            if (col > range.left) {
                text += u'\t';
            }
            text += Quoted(grid.TextMatrix(row, col));
        }
        text += u'\n';
    }
    return text;
}

QList<QStringList> Parse(const QString& text) {
    QList<QStringList> rows;
    QStringList cells;
    QString cell;
    bool quoted = false;       // inside a quoted cell
    bool cellStarted = false;  // the current row has a character or a cell already
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only while the cell is still empty; a later quote is kept as
        // text, and text after a closing quote is appended, so "a"b gives ab.
        if (c == u'"' && cell.isEmpty()) {
            quoted = true;
            cellStarted = true;
        } else if (c == u'\t') {
            cells.append(cell);
            cell.clear();
            cellStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // A CR LF pair is one break, and a lone CR or LF also ends the row.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            cells.append(cell);
            rows.append(cells);
            cells.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // After a final line break cellStarted is false, so "a\tb\n" gives one row [a, b]; "a\t" gives
    // [a, ""], and empty text gives no rows.
    if (cellStarted) {
        cells.append(cell);
        rows.append(cells);
    }
    return rows;
}

// Row and column are clamped to 1 so a paste never writes the title row or the row numbers.
int Paste(GridModel& grid, int row, int col, const QString& text) {
    row = std::max(row, 1);
    col = std::max(col, 1);
    const QList<QStringList> rows = Parse(text);
    if (rows.isEmpty()) {
        return 0;
    }
    int dropped = 0;
    bool changed = false;
    // Cell by cell rather than in one reset, so the view keeps its current cell and selection.
    const int lastRow = row + static_cast<int>(rows.size()) - 1;
    // New rows are numbered in column 0. Example: a grid of 5 rows with 3 lines pasted at row 4
    // has lastRow 6, so SetRows(7) runs and rows 5 and 6 get "5" and "6". max(oldRows, 1) keeps
    // row 0 unnumbered.
    if (lastRow >= grid.Rows()) {
        const int oldRows = grid.Rows();
        grid.SetRows(lastRow + 1);
        for (int added = std::max(oldRows, 1); added <= lastRow; ++added) {
            grid.SetTextMatrix(added, 0, QString::number(added));
        }
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const int targetCol = col + static_cast<int>(c);
            const int targetRow = row + static_cast<int>(r);
            // Only non-empty cells count as dropped, so the empty cell after a trailing tab is not
            // reported.
            if (targetCol >= grid.Cols()) {
                dropped += cells.at(c).isEmpty() ? 0 : 1;
                continue;
            }
            if (grid.TextMatrix(targetRow, targetCol) != cells.at(c)) {
                grid.SetTextMatrix(targetRow, targetCol, cells.at(c));
                changed = true;
            }
        }
    }
    if (changed) {
        grid.EditState().MarkEdited();
    }
    return dropped;
}

void Erase(GridModel& grid, const Range& range) {
    bool changed = false;
    // Only cells that hold something are written, so erasing blank cells leaves the grid unmarked.
    for (int row = std::max(range.top, 1); row <= range.bottom; ++row) {
        for (int col = std::max(range.left, 1); col <= range.right; ++col) {
            if (!grid.Cell(row, col).isEmpty()) {
                grid.SetTextMatrix(row, col, QString());
                changed = true;
            }
        }
    }
    if (changed) {
        grid.EditState().MarkEdited();
    }
}

}  // namespace GridClipboard
