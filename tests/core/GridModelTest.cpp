#include <QSignalSpy>

#include <gtest/gtest.h>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"

namespace {

TEST(GridModel, RowCountDropsAndAddsRowsLikeTheGridControl) {
    GridModel grid;
    grid.SetTextMatrix(5, 3, QStringLiteral("kept"));
    grid.SetTextMatrix(20, 3, QStringLiteral("dropped"));
    grid.SetRows(10);
    EXPECT_EQ(grid.TextMatrix(5, 3), "kept");
    grid.SetRows(30);
    EXPECT_EQ(grid.TextMatrix(20, 3), "");  // a row added again starts empty
    EXPECT_EQ(grid.rowCount(), 29);         // views see the data rows only
}

TEST(GridModel, CellsOutsideTheGridAreIgnored) {
    GridModel grid;
    grid.SetTextMatrix(25, 1, QStringLiteral("x"));
    grid.SetTextMatrix(1, 10, QStringLiteral("x"));
    grid.SetTextMatrix(-1, 1, QStringLiteral("x"));
    EXPECT_EQ(grid.TextMatrix(25, 1), "");
    EXPECT_EQ(grid.TextMatrix(1, 10), "");
    grid.SetRows(30);
    EXPECT_EQ(grid.TextMatrix(25, 1), "");
}

TEST(GridModel, ClearEmptiesTitlesTooAndKeepsCounts) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    grid.SetTextMatrix(3, 4, QStringLiteral("v"));
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(0, 0), "");
    EXPECT_EQ(grid.TextMatrix(1, 0), "");
    EXPECT_EQ(grid.TextMatrix(3, 4), "");
    EXPECT_EQ(grid.Rows(), 25);
    EXPECT_EQ(grid.Cols(), 10);
}

TEST(GridModel, BulkUpdateSendsOneResetInsteadOfPerCellSignals) {
    GridModel grid;
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&grid, &QAbstractItemModel::dataChanged);
    {
        GridModel::BulkUpdate bulk(grid);
        grid.SetRows(1001);
        for (int row = 1; row <= 1000; ++row) {
            grid.SetTextMatrix(row, 1, QStringLiteral("E"));
        }
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(grid.rowCount(), 1000);
    EXPECT_EQ(grid.TextMatrix(1000, 1), "E");
}

TEST(GridModel, ViewsEditDataCellsButNeverTheNumberColumn) {
    GridModel grid;
    EXPECT_TRUE(grid.setData(grid.index(0, 2), QStringLiteral("P1")));
    EXPECT_EQ(grid.TextMatrix(1, 2), "P1");
    EXPECT_FALSE(grid.setData(grid.index(0, 0), QStringLiteral("9")));
    EXPECT_FALSE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
}

}  // namespace
