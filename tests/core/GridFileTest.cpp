/*
 * Checks the grid's comma-separated file format in both directions. GridFile::Format writes the
 * data columns of each row as one line, GridFile::ReadGridLine cuts one line into seven byte
 * cells, and GridFile::Load fills a reset grid from file bytes. CodePage::Encode turns the
 * formatted text back into file bytes, so tests can save, reopen and compare cell by cell. The
 * tests also show that titles and row numbers are never read from or written to the file.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>

#include "convert/GridFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"

namespace {

using Cells = GridFile::GridCells;

// Writes the list into columns 1 to n. Column 0 keeps its row number.
void FillRow(GridModel& grid, int row, const QStringList& cells) {
    for (int col = 1; col <= cells.size(); ++col) {
        grid.SetTextMatrix(row, col, cells.at(col - 1));
    }
}

// Reads the seven data columns, which are the only ones a line in the file can fill.
QStringList RowCells(const GridModel& grid, int row) {
    QStringList cells;
    for (int col = 1; col <= 7; ++col) {
        cells.append(grid.TextMatrix(row, col));
    }
    return cells;
}

// A row ends after its last non-empty cell, and a row with no text writes no line. Empty cells
// before a filled cell keep their commas, as in row 4.
TEST(GridFileSave, TrailingEmptyCellsLeaveNoCommaAndEmptyRowsNoLine) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    FillRow(grid, 1, {"E", "12", "", "90.0000", "45.3000", "1.500", "100.000"});
    FillRow(grid, 2, {"C", "5", "TREE"});
    // row 3 left empty
    FillRow(grid, 4, {"", "", "", "", "x"});
    EXPECT_EQ(GridFile::Format(grid), QStringLiteral("E,12,,90.0000,45.3000,1.500,100.000\n"
                                                     "C,5,TREE\n"
                                                     ",,,,x\n"));
}

// Empty rows 3 and 4 write no line, so saved row 5 is read back as row 3 and numbered 3. The
// spaces around " 10.5 " survive because only the first cell ends at a space. Three lines fit in
// the 25 rows of a cleared grid, so the row count stays 25.
TEST(GridFileSave, ReopenGivesTheSameCellsWithGapsClosedAndRowsRenumbered) {
    GridModel saved;
    GridLayout::ResetGrid(saved);
    FillRow(saved, 1, {"E", "12", "", "90.0000", "45.3000", "1.500", "100.000"});
    FillRow(saved, 2, {"C", "5", "BIG TREE"});                   // a cell with spaces
    FillRow(saved, 5, {"A", "7", " 10.5 ", "20", "", "", "x"});  // after two empty rows
    const QByteArray file = CodePage::Encode(GridFile::Format(saved));

    GridModel opened;
    GridLayout::ClearAndReset(opened);
    GridFile::Load(file, opened);

    EXPECT_EQ(RowCells(opened, 1), RowCells(saved, 1));
    EXPECT_EQ(RowCells(opened, 2), RowCells(saved, 2));
    EXPECT_EQ(RowCells(opened, 3), RowCells(saved, 5));
    EXPECT_EQ(RowCells(opened, 4), QStringList(7, QString()));
    EXPECT_EQ(opened.TextMatrix(1, 0), "1");
    EXPECT_EQ(opened.TextMatrix(3, 0), "3");
    EXPECT_EQ(opened.TextMatrix(0, 0), "NUM");
    EXPECT_EQ(opened.Rows(), 25);
}

struct GridLineCase {
    const char* name;
    const char* line;
    // std::nullopt means the line gives no cells at all and so fills no row.
    std::optional<QStringList> cells;  // the first cells; the rest must be empty
};

void PrintTo(const GridLineCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadGridLineTest : public ::testing::TestWithParam<GridLineCase> {};

TEST_P(ReadGridLineTest, CutsTheLine) {
    const GridLineCase& c = GetParam();
    const std::optional<Cells> cells = GridFile::ReadGridLine(c.line);
    ASSERT_EQ(cells.has_value(), c.cells.has_value());
    if (!cells) {
        return;
    }
    QStringList expected = *c.cells;
    // ReadGridLine always yields seven cells, so the short expected list is padded with empty
    // strings.
    while (expected.size() < 7) {
        expected.append(QString());
    }
    QStringList cut;
    // The cells are byte views into the line, so they are read as UTF-8 here to compare them as
    // text.
    for (const QByteArrayView cell : *cells) {
        cut.append(QString::fromUtf8(cell));
    }
    EXPECT_EQ(cut, expected);
}

// Before the first comma, a space also ends the first cell, so "A 7,..." gives "A" and "7". A
// leading space gives an empty first cell. A line with no comma gives no cells, and any cells past
// the seventh are dropped.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadGridLineTest,
    ::testing::Values(
        GridLineCase{"SpaceBeforeFirstCommaEndsFirstCell", "A 7,100,200",
                     QStringList{"A", "7", "100", "200"}},
        GridLineCase{"NoCommaGivesNoCells", "A 7 100 200", std::nullopt},
        GridLineCase{"EmptyLineGivesNoCells", "", std::nullopt},
        GridLineCase{"EmptyCellBetweenCommas", "E,12,,90.0000",
                     QStringList{"E", "12", "", "90.0000"}},
        GridLineCase{"EmptyFirstCell", ",a,b", QStringList{"", "a", "b"}},
        GridLineCase{"LeadingSpaceGivesEmptyFirstCell", " a,b", QStringList{"", "a", "b"}},
        GridLineCase{"SpacesAfterFirstCellStayInCells", "a,b c, d", QStringList{"a", "b c", " d"}},
        GridLineCase{"TrailingCommaGivesEmptyLastCell", "C,5,", QStringList{"C", "5", ""}},
        GridLineCase{"OnlySevenCellsKept", "1,2,3,4,5,6,7,8,9",
                     QStringList{"1", "2", "3", "4", "5", "6", "7"}},
        GridLineCase{"ChineseTextKept", "C,测站,树", QStringList{"C", "测站", "树"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GridFileOpen, LinesWithoutCellsTakeNoRowAndNeverTouchTheTitles) {
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    // Lines with no comma, and the empty CR LF line, take no row. So "C,2" becomes row 2, not row
    // 5.
    GridFile::Load("no cells here\r\nE,1,,90\r\n\r\nplain\r\nC,2\r\n", grid);
    EXPECT_EQ(grid.TextMatrix(0, 0), "NUM");
    EXPECT_EQ(grid.TextMatrix(0, 1), "mark");
    EXPECT_EQ(RowCells(grid, 1), (QStringList{"E", "1", "", "90", "", "", ""}));
    EXPECT_EQ(RowCells(grid, 2), (QStringList{"C", "2", "", "", "", "", ""}));
    EXPECT_EQ(grid.TextMatrix(2, 0), "2");
    EXPECT_EQ(grid.Rows(), 25);
    EXPECT_EQ(grid.TextMatrix(3, 1), "");
}

// Thirty lines plus the final one fill rows 1 to 31, so the grid grows to 32 rows, counting the
// title row. The 150-character third cell is read back whole.
TEST(GridFileOpen, LongLinesStayWholeAndManyLinesGrowTheGrid) {
    const QString longCode(150, u'x');
    QByteArray file;
    for (int i = 1; i <= 30; ++i) {
        file += "E," + QByteArray::number(i) + "," + longCode.toLatin1() + "\n";
    }
    file += "D,31";  // the last line needs no line end
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load(file, grid);
    EXPECT_EQ(grid.Rows(), 32);
    EXPECT_EQ(grid.TextMatrix(30, 3), longCode);
    EXPECT_EQ(grid.TextMatrix(31, 1), "D");
    EXPECT_EQ(grid.TextMatrix(31, 0), "31");
}

TEST(GridFileOpen, CodePageBytesAreDecoded) {
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    // Load decodes the bytes through CodePage, so text encoded by CodePage::Encode reads back as
    // the same characters.
    GridFile::Load(CodePage::Encode(u"C,1,测站\r\n"), grid);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("测站"));
}

TEST(GridFileOpen, BytesOutsideTheCodePageSaveBackUnchanged) {
    // A code typed on an instrument set to another code page, and a character cut in two.
    const QByteArray file =
        "B,1,\xB0"
        "FENCE,10.0,20.0,3.0\n"
        "B,2,TR\xE9"
        "E\xB2,11.0,21.0,3.5\n";
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    // The stray bytes affect only their own cells, and the numbers after them still land in
    // columns 4 and 5. Formatting and encoding must then give back the same bytes exactly.
    GridFile::Load(file, grid);
    EXPECT_EQ(grid.TextMatrix(1, 4), "10.0");
    EXPECT_EQ(grid.TextMatrix(2, 5), "21.0");
    EXPECT_EQ(CodePage::Encode(GridFile::Format(grid)), file);
}

}  // namespace
