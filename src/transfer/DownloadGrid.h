#pragma once

#include <QByteArrayView>
#include <QStringView>

class GridModel;

// The split of a finished download into grid rows: one row per ended line (CR LF, a lone CR or
// a lone LF ends one), the row number in column 0 and the line's first seven comma-separated
// fields in columns 1 to 7.

// Fills the grid from the received bytes (system code page): row 0 keeps its titles, every
// other row is replaced. What follows the last line end (the EOT and anything after it) gives
// no row; a text without any line end gives one empty row.
void FillGridFromText(GridModel& grid, QByteArrayView received);

// One line into row `row`: field 1 untrimmed in column 1, fields 2 to 7 trimmed of spaces, tabs,
// CR, LF, vertical tabs and form feeds in columns 2 to 7; fields beyond the seventh are dropped.
// An empty line, or one whose first comma is missing or first, leaves the row alone.
void FillGridRow(GridModel& grid, int row, QStringView line);
