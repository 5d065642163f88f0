// How the grid holds what it reads: every file's cells come back byte for byte, whatever their
// size, code page bytes or line ends, whether the file is read whole or in blocks that cut lines
// (and CR LF pairs) apart; and typed text keeps what was typed through edit, undo and save.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <ostream>
#include <vector>

#include "convert/GridFile.h"
#include "files/LineReader.h"
#include "grid/GridHistory.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"

namespace {

using Rows = std::vector<std::vector<QByteArray>>;

struct StorageCase {
    const char* name;
    QByteArray file;
    Rows cells;  // columns 1.. of rows 1.., as code-page bytes
};

void PrintTo(const StorageCase& c, std::ostream* os) {
    *os << c.name;
}

// What Save writes for the rows: CR LF after each, commas between the cells.
QByteArray Saved(const Rows& rows) {
    QByteArray out;
    for (const auto& row : rows) {
        for (size_t col = 0; col < row.size(); ++col) {
            out += row[col];
            out += col + 1 < row.size() ? "," : "\r\n";
        }
    }
    return out;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void ExpectCells(const GridModel& grid, const Rows& rows) {
    ASSERT_GE(grid.Rows(), static_cast<int>(rows.size()) + 1);
    QByteArray scratch;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row));
        for (int col = 1; col <= 7; ++col) {
            const size_t c = static_cast<size_t>(col - 1);
            const QByteArray expected = c < rows[r].size() ? rows[r][c] : QByteArray();
            EXPECT_EQ(grid.Cell(row, col).CodePageBytes(scratch), expected)
                << "row " << row << " column " << col;
            EXPECT_EQ(grid.TextMatrix(row, col), CodePage::Decode(expected));
        }
    }
    EXPECT_TRUE(grid.Cell(static_cast<int>(rows.size()) + 1, 1).isEmpty());
}

class GridStorage : public ::testing::TestWithParam<StorageCase> {};

TEST_P(GridStorage, OpenHoldsTheBytesAndSaveWritesThemBack) {
    const StorageCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "in.txt", c.file);
    // A block of a few bytes cuts cells, code-page characters and CR LF pairs apart.
    for (const qsizetype block : {qsizetype{3}, LineReader::kBlockSize}) {
        SCOPED_TRACE(block);
        GridModel grid;
        GridLayout::ClearAndReset(grid);
        LineReader reader(path, block);
        ASSERT_TRUE(reader.Open(true).Ok());
        GridFile::Load(reader, grid);
        ASSERT_TRUE(reader.Result().Ok());
        ExpectCells(grid, c.cells);

        const QString out = dir.filePath("out.txt");
        ASSERT_TRUE(GridFile::Write(out, grid).Ok());
        EXPECT_EQ(ReadFile(out), Saved(c.cells));
    }
    GridModel whole;
    GridLayout::ClearAndReset(whole);
    GridFile::Load(c.file, whole);
    ExpectCells(whole, c.cells);
}

const QByteArray k32767(32767, 'x');
const QByteArray k65536(65536, 'y');

INSTANTIATE_TEST_SUITE_P(
    Files, GridStorage,
    ::testing::Values(
        StorageCase{
            "EmptyCells", "E,12,,90\r\n,,,,x\r\n", {{"E", "12", "", "90"}, {"", "", "", "", "x"}}},
        StorageCase{"CellEndsPastOneByte",
                    "A," + QByteArray(300, 'p') + ",z\r\n",
                    {{"A", QByteArray(300, 'p'), "z"}}},
        StorageCase{"CellOf32767Bytes", "C," + k32767 + ",z\r\n", {{"C", k32767, "z"}}},
        StorageCase{"CellsPastSixteenBitEnds",
                    "C," + k32767 + "," + k65536 + ",z\r\nA,1\r\n",
                    {{"C", k32767, k65536, "z"}, {"A", "1"}}},
        StorageCase{"BytesThatAreNotGbk",
                    "B,1,\xB0"
                    "FENCE,TR\xE9"
                    "E\xB2\r\nB,2,\xFF\x80,\x81\r\n",
                    {{"B", "1",
                      "\xB0"
                      "FENCE",
                      "TR\xE9"
                      "E\xB2"},
                     {"B", "2", "\xFF\x80", "\x81"}}},
        StorageCase{"CrOnlyLineEnds", "A,1\rA,2\r\rA,3\r", {{"A", "1"}, {"A", "2"}, {"A", "3"}}},
        StorageCase{"LfOnlyLineEnds", "A,1\nA,2\n\nA,3\n", {{"A", "1"}, {"A", "2"}, {"A", "3"}}},
        StorageCase{"NoFinalLineEnd", "A,1\r\nA,2", {{"A", "1"}, {"A", "2"}}},
        StorageCase{"ChineseText",
                    "C,\xB2\xE2\xD5\xBE,\xCA\xF7\r\n",  // 测站, 树
                    {{"C", "\xB2\xE2\xD5\xBE", "\xCA\xF7"}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Typed text goes through edit, undo, redo and save: Chinese as the code page's bytes, and text
// the code page cannot express kept as typed on screen (the file gets '?' for it, as always).
TEST(GridStorageEdits, TypedTextSurvivesEditUndoRedoAndSave) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "in.txt", "C,\xB2\xE2\xD5\xBE,STN\r\nE,2,\xCA\xF7\r\n");
    GridModel grid;
    GridHistory history(grid);
    GridLayout::ClearAndReset(grid);
    LineReader reader(path);
    ASSERT_TRUE(reader.Open(true).Ok());
    GridFile::Load(reader, grid);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("测站"));

    const QString typed = QStringLiteral("树木 \U0001F333");  // the tree sign is no GBK
    {
        GridHistory::Step step(history, QStringLiteral("Edit"));
        grid.setData(grid.index(1, 3), typed);
        grid.setData(grid.index(0, 3), QStringLiteral("新"));
    }
    EXPECT_EQ(grid.TextMatrix(2, 3), typed);
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("新"));
    history.Undo();
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("树"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("STN"));
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2"));
    history.Redo();
    EXPECT_EQ(grid.TextMatrix(2, 3), typed);

    const QString out = dir.filePath("out.txt");
    ASSERT_TRUE(GridFile::Write(out, grid).Ok());
    EXPECT_TRUE(ReadFile(out).startsWith("C,\xB2\xE2\xD5\xBE,\xD0\xC2\r\nE,2,\xCA\xF7\xC4\xBE ?"));
    EXPECT_EQ(ReadFile(out), CodePage::Encode(GridFile::Format(grid)).replace("\n", "\r\n"));
}

// Column 0 shows the row numbers the loaders and the layout gave, nothing more: rows beyond a
// short file stay unnumbered, a typed text other than the row's number is kept as typed.
TEST(GridStorageEdits, RowNumbersAreShownAsTheyWereGiven) {
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load("A,1\r\nA,2\r\n", grid);
    EXPECT_EQ(grid.TextMatrix(2, 0), "2");
    EXPECT_EQ(grid.TextMatrix(3, 0), "");
    EXPECT_EQ(grid.TextMatrix(24, 0), "");
    grid.SetTextMatrix(3, 0, QStringLiteral("03"));
    EXPECT_EQ(grid.TextMatrix(3, 0), "03");
    grid.SetTextMatrix(2, 0, QString());
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
    EXPECT_EQ(grid.TextMatrix(2, 1), "A");
}

// A walk reads each row's cells in one go: the same bytes as cell by cell, for short and long
// cells, empty cells and rows, rows past the held ones and columns past the grid's; a row held
// as UTF-16 is left to be read cell by cell.
TEST(GridStorageEdits, RowCellsReadInOneGoAreTheCells) {
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load("E,1,,90\r\nA," + QByteArray(300, 'p') + ",z\r\n,,,,,,,,,x\r\nB,2,3\r\n", grid);
    grid.SetTextMatrix(4, 2, QStringLiteral("\U0001F333"));  // no GBK: the row turns to UTF-16
    grid.SetTextMatrix(2, 9, QStringLiteral("end"));
    grid.SetRows(7);
    std::array<QByteArrayView, 12> cells;
    QByteArray scratch;
    for (int row = 0; row <= 7; ++row) {
        for (const int firstCol : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "row " << row << " from column " << firstCol);
            const bool held = grid.CodePageCells(row, firstCol, cells);
            EXPECT_EQ(held, row != 4);
            if (!held) {
                continue;
            }
            for (size_t k = 0; k < cells.size(); ++k) {
                const int col = firstCol + static_cast<int>(k);
                EXPECT_EQ(cells[k], grid.Cell(row, col).CodePageBytes(scratch)) << "column " << col;
            }
        }
    }
    EXPECT_TRUE(grid.CodePageCells(2, 9, cells));
    EXPECT_EQ(cells[0], "end");  // column 9 is the grid's last
    EXPECT_EQ(cells[1], QByteArrayView());
    EXPECT_FALSE(grid.CodePageCells(1, 0, cells));  // column 0 holds the row's number, not bytes
}

}  // namespace
