#include <gtest/gtest.h>

#include <QFile>

#include <array>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "reports/AngleReport.h"
#include "reports/DistanceAngleReport.h"
#include "support/TestDirs.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

namespace {

// A small download: measurement (E) and angle (D) rows among others, marks with stray spaces,
// empty point numbers, negative and truncated angles.
class ReportGrid : public ::testing::Test {
protected:
    void SetUp() override {
        GridLayout::ResetGrid(grid);
        const QStringList rows[] = {
            {"C", "ST1", "", "0", "0", "1.5"},
            {"E", "P1  ", "TREE \t", "60", "45.5125", "1.500", "100"},
            {"D", "", "AXIS", "45.5125", "30.75", "face1", "999"},
            {"  e", "", "", "100", "10.2525", "", "50"},
            {"E ", "X1", "", "1", "1", "", "1"},  // trailing space: not a mark
            {"EE", "X2", "", "1", "1", "", "1"},
            {"", "X3", "", "1", "1", "", "1"},
            {"e", " ", "", "-100", "-1.5", "h 2", "50"},
            {"d", "A2", "", "10.2525", "-1.5", "", ""},
            {"E", "P9", "", "", "", "", ""},
            {"\td", "", "", "abc", "12.5m", "x", ""},
        };
        int row = 1;
        for (const QStringList& cells : rows) {
            for (int col = 1; col <= cells.size(); ++col) {
                grid.SetTextMatrix(row, col, cells.at(col - 1));
            }
            ++row;
        }
    }

    // What the file holds: code-page bytes with CR LF.
    static QByteArray DiskBytes(const QString& text) {
        return TextFile::ToDiskLineEnds(CodePage::Encode(text));
    }

    GridModel grid;
};

// The code-page signs as bytes.
#define DEG "\xA1\xE3"
#define MIN "\xA1\xE4"
#define SEC "\xA1\xE5"

TEST_F(ReportGrid, DistanceAngleReportByteForByte) {
    EXPECT_EQ(DiskBytes(DistanceAngleReport::Format(grid)),
              QByteArray("P1\tTREE\t45" DEG "30" MIN "45" SEC "\t86.603\t50.000\t1.500\r\n"
                         "1\t\t10" DEG "15" MIN "8" SEC "\t49.240\t-8.682\t\r\n"
                         "2\t\t-1" DEG "-30" MIN "0" SEC "\t49.240\t-8.682\th 2\r\n"
                         "P9\t\t0" DEG "0" MIN "0" SEC "\t0.000\t0.000\t\r\n"));
}

TEST_F(ReportGrid, AngleReportByteForByte) {
    EXPECT_EQ(
        DiskBytes(AngleReport::Format(grid)),
        QByteArray("0\tAXIS\t45" DEG "30" MIN "45" SEC "\t30" DEG "45" MIN "0" SEC "\tface1\r\n"
                   "A2\t\t10" DEG "15" MIN "8" SEC "\t-1" DEG "-30" MIN "0" SEC "\t\r\n"
                   "2\t\t0" DEG "0" MIN "0" SEC "\t12" DEG "30" MIN "0" SEC "\tx\r\n"));
}

TEST(Reports, AGridWithoutSelectedRowsGivesAnEmptyReport) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    grid.SetTextMatrix(1, 1, QStringLiteral("C"));
    EXPECT_EQ(DistanceAngleReport::Format(grid), QString());
    EXPECT_EQ(AngleReport::Format(grid), QString());
}

TEST(Reports, NearlyRightAnglesKeepTheCLibrarySpelling) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    const QStringList cells{"E", "P", "", "90", "0", "", "100"};
    const QStringList back{"E", "Q", "", "270", "0", "", "100"};
    for (int col = 1; col <= 7; ++col) {
        grid.SetTextMatrix(1, col, cells.at(col - 1));
        grid.SetTextMatrix(2, col, back.at(col - 1));
    }
    EXPECT_EQ(DistanceAngleReport::Format(grid),
              QStringLiteral("P\t\t0°0′0″\t100.000\t0.000\t\n"
                             "Q\t\t0°0′0″\t100.000\t-0.000\t\n"));
}

// The reports stream from the grid's bytes to the file in pieces: a grid whose report takes
// several pieces, with stray bytes (kept as they are) and a row held as UTF-16 (its text the code
// page cannot express written as '?', as the text's encoding always did), gives the file the text
// describes, and the count of its lines.
TEST(Reports, WrittenFilesHoldTheTextAcrossPieces) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    constexpr int kRows = 60000;  // 30,000 lines of about 40 bytes each: several pieces
    grid.SetRows(kRows + 2);
    for (int row = 1; row <= kRows; ++row) {
        const QByteArray number = "P" + QByteArray::number(row);
        const std::array<QByteArrayView, 7> cells{row % 2 ? "E" : "D", number,   "\x81TREE ", "60",
                                                  "45.5125",           "x\xFFy", "100"};
        grid.SetRowBytes(row, cells, true);
    }
    for (int col = 1; col <= 7; ++col) {
        grid.SetTextMatrix(kRows + 1, col,
                           QStringList{"e", "", "\U0001F600", "90", "0", "", "1"}.at(col - 1));
    }
    ScopedCurrentDir dir;
    struct Case {
        const char* name;
        QString (*format)(const GridModel&);
        ReportFile::Written (*write)(const GridModel&, const FilePath&);
        QByteArray lastLine;
    };
    for (const Case& c : {Case{"da", &DistanceAngleReport::Format, &DistanceAngleReport::WriteFile,
                               "30000\t?\t0" DEG "0" MIN "0" SEC "\t1.000\t0.000\t\r\n"},
                          Case{"angle", &AngleReport::Format, &AngleReport::WriteFile,
                               "P60000\t\x81TREE\t60" DEG "0" MIN "0" SEC "\t45" DEG "30" MIN
                               "45" SEC "\tx\xFFy\r\n"}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir.FilePath(c.name);
        const ReportFile::Written written = c.write(grid, path);
        ASSERT_TRUE(written.file.Ok());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes, TextFile::ToDiskLineEnds(CodePage::Encode(c.format(grid))));
        EXPECT_EQ(written.lines, bytes.count('\n'));
        EXPECT_GT(bytes.size(), 3 * 256 * 1024);
        EXPECT_TRUE(bytes.endsWith(c.lastLine)) << bytes.right(60).toStdString();
    }
}

}  // namespace
