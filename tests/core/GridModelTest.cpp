/*
 * Exercises GridModel both as a cell grid reached through TextMatrix and SetTextMatrix and as a Qt
 * item model seen by views. Grid row 0 holds the titles, so a grid of N rows shows N-1 rows to
 * views, and view row r is grid row r+1. Cells beyond a new size are dropped for good, and cells
 * outside the grid are ignored. BulkUpdate folds many changes into one model reset.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"

namespace {

TEST(GridModel, RowCountDropsAndAddsRowsLikeTheGridControl) {
    // Shrinking to 10 rows discards row 20, so growing back to 30 cannot restore "dropped".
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
        // The reset is sent when bulk is destroyed at the closing brace, so the spies are read
        // only after it.
        GridModel::BulkUpdate bulk(grid);
        grid.SetRows(1001);
        for (int row = 1; row <= 1000; ++row) {
            grid.SetTextMatrix(row, 1, QStringLiteral("E"));
        }
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    // 1001 grid rows minus the title row gives 1000 view rows.
    EXPECT_EQ(grid.rowCount(), 1000);
    EXPECT_EQ(grid.TextMatrix(1000, 1), "E");
}

TEST(GridModel, ViewsEditDataCellsButNeverTheNumberColumn) {
    GridModel grid;
    // View index (0, 2) is grid cell (1, 2); column 0 rejects both setData and the editable flag.
    EXPECT_TRUE(grid.setData(grid.index(0, 2), QStringLiteral("P1")));
    EXPECT_EQ(grid.TextMatrix(1, 2), "P1");
    EXPECT_FALSE(grid.setData(grid.index(0, 0), QStringLiteral("9")));
    EXPECT_FALSE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
}

// A row's cells share one block: each cell keeps its own text whatever order they are set in,
// however long, and a narrower grid drops the texts beyond it for good.
TEST(GridModel, CellsOfARowStayIndependent) {
    GridModel grid;
    // 70000 characters exceed 65535, so any 16-bit length or offset within the row's block would
    // wrap.
    const QString longText(70000, u'x');  // longer than 16 bits can count
    grid.SetTextMatrix(1, 7, QStringLiteral("seven"));
    grid.SetTextMatrix(1, 2, longText);
    grid.SetTextMatrix(1, 4, QString::fromUtf16(u"中文"));
    grid.SetTextMatrix(1, 2, QStringLiteral("two"));
    grid.SetTextMatrix(1, 4, QString());
    grid.SetTextMatrix(1, 9, longText);
    EXPECT_EQ(grid.TextMatrix(1, 2), "two");
    EXPECT_EQ(grid.TextMatrix(1, 4), "");
    EXPECT_EQ(grid.TextMatrix(1, 7), "seven");
    EXPECT_EQ(grid.TextMatrix(1, 9), longText);
    EXPECT_TRUE(grid.Cell(1, 3).isEmpty());

    // Narrowing to 5 columns discards columns 5 to 9, so widening again brings them back empty
    // while column 2 keeps "two".
    grid.SetCols(5);
    grid.SetCols(10);
    EXPECT_EQ(grid.TextMatrix(1, 2), "two");
    EXPECT_EQ(grid.TextMatrix(1, 7), "");
    EXPECT_EQ(grid.TextMatrix(1, 9), "");
}

// Qt's own checks of the model contract, through inserts, removals, resets and edits.
TEST(GridModel, KeepsTheItemModelContract) {
    GridModel grid;
    // In Fatal mode the tester stops the test at the first model rule broken by any call below.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    GridLayout::ResetGrid(grid);
    grid.SetRows(40);
    grid.SetTextMatrix(30, 2, QStringLiteral("P1"));
    grid.setData(grid.index(3, 1), QStringLiteral("E"));
    grid.SetCols(6);
    grid.SetRows(5);
    {
        GridModel::BulkUpdate bulk(grid);
        grid.SetCols(10);
        grid.SetRows(100);
    }
    grid.Clear();
    // The last SetRows gave 100 grid rows and Clear keeps counts, so views see 99.
    EXPECT_EQ(grid.rowCount(), 99);
}

}  // namespace
