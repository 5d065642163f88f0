/*
 * Applies the fixed layout of the record grid: seven widths after a 400-twip number column, a
 * title row, and 25 rows numbered in column 0. ResetGrid applies one set of widths and titles.
 * ClearAndReset empties the grid first.
 */
#include "grid/GridLayout.h"

#include "grid/GridModel.h"

namespace GridLayout {

void SetColumnWidths(GridModel& grid, const SevenWidths& widths) {
    grid.SetColWidth(0, kNumberColumnTwips);
    for (int col = 1; col <= 7; ++col) {
        grid.SetColWidth(col, widths[static_cast<size_t>(col - 1)]);
    }
}

void SetColumnTitles(GridModel& grid, const SevenTitles& titles) {
    // Title and row changes go inside a BulkUpdate, so views get one model reset instead of a
    // signal per cell; a nested one only adds depth.
    GridModel::BulkUpdate bulk(grid);
    grid.SetTextMatrix(0, 0, QStringLiteral("NUM"));
    for (int col = 1; col <= 7; ++col) {
        grid.SetTextMatrix(0, col, titles[static_cast<size_t>(col - 1)]);
    }
    grid.SetRows(kResetRows);
    for (int row = 1; row < kResetRows; ++row) {
        grid.SetTextMatrix(row, 0, QString::number(row));
    }
}

void ResetGrid(GridModel& grid) {
    SetColumnWidths(grid, {500, 1550, 1550, 1250, 1250, 1250, 1250});
    SetColumnTitles(
        grid, {QStringLiteral("mark"), QStringLiteral("   PT#"), QStringLiteral("  PCode"),
               QStringLiteral("   data1"), QStringLiteral("   data2"), QStringLiteral("   data3"),
               QStringLiteral("   data4")});
}

void ClearAndReset(GridModel& grid) {
    GridModel::BulkUpdate bulk(grid);
    grid.Clear();
    ResetGrid(grid);
}

}  // namespace GridLayout
