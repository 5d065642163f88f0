#pragma once

#include <QString>

class GridModel;

// What a cell of the grid holds, in words, for the row's kind of record: the column titles are
// the same for every row ("data1"), but data1 is a station's X on a C row and a zenith angle on
// an E row. Kind letters as the export reads them (C station, B backsight, A coordinate point,
// E measurement, D angle record, either case, after leading white space).
namespace CellMeaning {

// Empty when the cell has no meaning of its own to tell: a row of no known kind, a column
// the kind does not use, or a grid in the import layout, whose titles already say it.
QString Describe(const GridModel& grid, int row, int col);

}  // namespace CellMeaning
