/*
 * Checks that CoordinateImport fills a grid from the bytes of a coordinate file. Each line,
 * whatever its separator, becomes one row numbered in column 0, with point number, X, Y and Z in
 * columns 1 to 4 according to the InputLayout. RowCells reads columns 0 to 7, so one comparison
 * covers a whole row. Further tests cover the headings and column widths the import sets, rows for
 * blank or unsplittable lines, the 25-row minimum, and the decoding of code-page text.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "convert/CoordinateImport.h"
#include "convert/CoordinateReader.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"

namespace {

QStringList RowCells(const GridModel& grid, int row) {
    QStringList cells;
    for (int col = 0; col <= 7; ++col) {
        cells.append(grid.TextMatrix(row, col));
    }
    return cells;
}

// One file per layout with a comma, a semicolon, a space and a tab line, each naming the same
// point P<n> at X 10<n>, Y 20<n>, Z 30<n> in that layout's order.
struct ImportCase {
    const char* name;
    int layout;
    const char* lineTemplate;  // %1 = n, the fields separated by '|'
};

void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

class CoordinateImportLayouts : public ::testing::TestWithParam<ImportCase> {};

// Line n uses the nth separator, so one file checks comma, semicolon, space and tab under the same
// layout. The expected rows leave columns 5 to 7 empty although every line carries CODE. Column 0
// holds the line number, not the 9n field of NumPtCodeYXZ.
TEST_P(CoordinateImportLayouts, EachSeparatorFillsItsRow) {
    const ImportCase& c = GetParam();
    const char* const separators[] = {",", ";", " ", "\t"};
    QByteArray file;
    for (int n = 1; n <= 4; ++n) {
        file += QString::fromLatin1(c.lineTemplate)
                    .arg(n)
                    .replace(u'|', QString::fromLatin1(separators[n - 1]))
                    .toLatin1() +
                "\r\n";
    }
    GridModel grid;
    EXPECT_EQ(CoordinateImport::Import(file, c.layout, grid), 4);
    for (int n = 1; n <= 4; ++n) {
        const QString number = QString::number(n);
        EXPECT_EQ(RowCells(grid, n), (QStringList{number, "P" + number, "10" + number,
                                                  "20" + number, "30" + number, "", "", ""}))
            << "line " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FiveLayouts, CoordinateImportLayouts,
    ::testing::Values(ImportCase{"PtXYZCode", InputLayout::kPtXYZCode, "P%1|10%1|20%1|30%1|CODE"},
                      ImportCase{"PtYXZCode", InputLayout::kPtYXZCode, "P%1|20%1|10%1|30%1|CODE"},
                      ImportCase{"PtCodeXYZ", InputLayout::kPtCodeXYZ, "P%1|CODE|10%1|20%1|30%1"},
                      ImportCase{"PtCodeYXZ", InputLayout::kPtCodeYXZ, "P%1|CODE|20%1|10%1|30%1"},
                      ImportCase{"NumPtCodeYXZ", InputLayout::kNumPtCodeYXZ,
                                 "9%1|P%1|CODE|20%1|10%1|30%1"}),
    [](const auto& test) { return std::string(test.param.name); });

// Row 1 is filled out to column 9 with old text, so the test shows that the import also clears
// columns beyond those it writes.
TEST(CoordinateImport, SetsTheImportHeadingsAndWidthsOverAnEmptiedGrid) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    for (int col = 1; col <= 9; ++col) {
        grid.SetTextMatrix(1, col, QStringLiteral("old"));  // an earlier download
    }
    CoordinateImport::Import("P1,1,2,3,TREE\n", InputLayout::kPtXYZCode, grid);
    EXPECT_EQ(RowCells(grid, 0),
              (QStringList{"NUM", "    Pt#", "      X", "      Y", "      Z", "   PCode", "", ""}));
    EXPECT_EQ(RowCells(grid, 1), (QStringList{"1", "P1", "1", "2", "3", "", "", ""}));
    EXPECT_EQ(grid.TextMatrix(1, 8), "");
    const int widths[] = {400, 1000, 1250, 1250, 1250, 1250, 1200, 1200};
    for (int col = 0; col <= 7; ++col) {
        EXPECT_EQ(grid.ColWidth(col), widths[col]) << "column " << col;
    }
}

// The returned count is the number of lines read, 4 here. The grid keeps at least 25 rows: four
// lines give 25 rows, thirty lines give 31 (title row plus 30).
TEST(CoordinateImport, EveryLineTakesARowAndAtLeast25RowsRemain) {
    GridModel grid;
    // A line without a separator and an empty line still take their numbered rows.
    EXPECT_EQ(CoordinateImport::Import("P1,1,2,3\nP2\n\nP4;4;5;6", InputLayout::kPtXYZCode, grid),
              4);
    EXPECT_EQ(grid.Rows(), 25);
    EXPECT_EQ(RowCells(grid, 2), (QStringList{"2", "", "", "", "", "", "", ""}));
    EXPECT_EQ(RowCells(grid, 3), (QStringList{"3", "", "", "", "", "", "", ""}));
    EXPECT_EQ(RowCells(grid, 4), (QStringList{"4", "P4", "4", "5", "6", "", "", ""}));
    EXPECT_EQ(grid.TextMatrix(5, 0), "");  // rows after the file stay empty

    QByteArray thirty;
    for (int n = 1; n <= 30; ++n) {
        thirty += "P" + QByteArray::number(n) + ",1,2,3\r\n";
    }
    EXPECT_EQ(CoordinateImport::Import(thirty, InputLayout::kPtXYZCode, grid), 30);
    EXPECT_EQ(grid.Rows(), 31);
    EXPECT_EQ(grid.TextMatrix(30, 1), "P30");
    EXPECT_EQ(grid.TextMatrix(30, 0), "30");

    EXPECT_EQ(CoordinateImport::Import("", InputLayout::kPtXYZCode, grid), 0);
    EXPECT_EQ(grid.Rows(), 25);
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
    EXPECT_EQ(grid.TextMatrix(24, 0), "24");
}

// A 121-character point number containing a non-Latin character goes through CodePage::Encode and
// must come back whole. Row 2 staying unnumbered shows the long line was not split into a second
// row.
TEST(CoordinateImport, LongLinesStayWholeAndCodePageTextIsDecoded) {
    GridModel grid;
    const QString longNumber = QStringLiteral("点") + QString(120, u'7');
    CoordinateImport::Import(CodePage::Encode(longNumber + QStringLiteral(",1,2,3")),
                             InputLayout::kPtXYZCode, grid);
    EXPECT_EQ(grid.TextMatrix(1, 1), longNumber);
    EXPECT_EQ(grid.TextMatrix(1, 4), "3");
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
}

}  // namespace
