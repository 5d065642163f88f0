#pragma once

#include <QString>

class GridModel;

// Cells as tab-separated text, the way spreadsheets put them on the clipboard and take them
// off: one line per row, a tab between cells, a cell holding a tab, a line break or a quote
// written in double quotes (a quote inside doubled). Grid coordinates: row 0 is the title row,
// column 0 the row numbers, neither of which is ever written.
namespace GridClipboard {

struct Range {
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    bool IsEmpty() const { return bottom < top || right < left; }
};

QString Copy(const GridModel& grid, const Range& range);

// Writes `text` into the cells from (row, col) on; rows are added at the end of the grid (and
// numbered) when the text has more lines than the grid. Marks the grid edited when a cell
// changed. Returns the number of cells that fell past the last column and were not written.
int Paste(GridModel& grid, int row, int col, const QString& text);

// Empties the cells of `range` that can be edited; marks the grid edited when one changed.
void Erase(GridModel& grid, const Range& range);

// The rows of tab-separated text, each a list of cells (quoted cells undone). A final line
// break ends the last row rather than starting an empty one.
QList<QStringList> Parse(const QString& text);

}  // namespace GridClipboard
