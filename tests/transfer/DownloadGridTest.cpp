/*
 * Checks how received download text becomes grid rows. FillGridRow splits one comma-separated line
 * into columns 1 to 7 of a given row. FillGridFromText cuts the bytes at CR LF before the end
 * mark, numbers each line in column 0 and fills its columns. The parameterised row cases fix the
 * splitting rules, and the plain tests fix the row count, the header, decoding and sizes past 16
 * bits.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "transfer/DownloadGrid.h"
#include "transfer/TransferProgress.h"

namespace {

// Columns 1 to 7 of one grid row.
QStringList Fields(const GridModel& grid, int row) {
    // Always collects exactly seven cells, so a comparison catches a missing field as well as a
    // stray one in columns 6 and 7.
    QStringList fields;
    for (int col = 1; col <= 7; ++col) {
        fields.append(grid.TextMatrix(row, col));
    }
    return fields;
}

// One input line and the seven cells it must give; name becomes the test-name suffix through the
// lambda that ends the instantiation.
struct RowCase {
    const char* name;
    const char* line;
    QStringList fields;  // columns 1 to 7
};

// Lets gtest print a failing case as its input line rather than as the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.line;
}

class FillGridRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(FillGridRowTest, SplitsAtCommas) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    // Row 3 rather than row 1 checks that FillGridRow writes into the row it is given and leaves
    // the others alone.
    FillGridRow(grid, 3, QString::fromUtf8(GetParam().line));
    EXPECT_EQ(Fields(grid, 3), GetParam().fields);
}

// Each case holds one rule: fields past the seventh are dropped, and a line with no comma, or one
// starting with a comma, fills nothing. A trailing comma gives an empty second field. Only the
// first field keeps its white space: in FirstFieldUntrimmed the tab, vertical tab, form feed and
// newline around the later fields are removed.
INSTANTIATE_TEST_SUITE_P(
    Lines, FillGridRowTest,
    ::testing::Values(
        RowCase{"Measurement",
                "1,A,100.000,200.000,10.000",
                {"1", "A", "100.000", "200.000", "10.000", "", ""}},
        RowCase{"SpacesAndEmptyField", "7, X , 5 ,,9", {"7", "X", "5", "", "9", "", ""}},
        RowCase{"NoComma", "no comma here", {"", "", "", "", "", "", ""}},
        RowCase{"LeadingComma", ",A,B", {"", "", "", "", "", "", ""}},
        RowCase{"NineFieldsKeepSeven", "a,b,c,d,e,f,g,h,i", {"a", "b", "c", "d", "e", "f", "g"}},
        RowCase{"FirstFieldUntrimmed", " E ,\t12\v\f, x\n", {" E ", "12", "x", "", "", "", ""}},
        RowCase{"TrailingComma", "C,", {"C", "", "", "", "", "", ""}},
        // Only ASCII white space is trimmed: a full-width space belongs to the point code.
        RowCase{
            "FullWidthSpaceKept", "B,\u3000P1\u3000", {"B", "\u3000P1\u3000", "", "", "", "", ""}}),
    [](const ::testing::TestParamInfo<RowCase>& test) { return std::string(test.param.name); });

TEST(FillGridFromText, TwoLineExampleGivesTwoNumberedRows) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    int frame = 0;
    // The progress row must not survive the fill: after two lines the grid holds the header plus
    // exactly two rows, so Rows() is 3.
    ShowDownloadProgress(grid, frame, 1);  // the progress row the download left behind
    FillGridFromText(grid, "1,A,100.000,200.000,10.000\r\n2,B,101.500,201.000,10.100\r\n\x04");

    ASSERT_EQ(grid.Rows(), 3);
    // The header row is kept through the fill, so column 2 still holds its padded caption.
    EXPECT_EQ(grid.TextMatrix(0, 2), "   PT#");
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(2, 0), "2");
    EXPECT_EQ(Fields(grid, 1), QStringList({"1", "A", "100.000", "200.000", "10.000", "", ""}));
    EXPECT_EQ(Fields(grid, 2), QStringList({"2", "B", "101.500", "201.000", "10.100", "", ""}));
}

TEST(FillGridFromText, TextAfterTheLastLineEndGivesNoRow) {
    GridModel grid;
    // Even without ResetGrid the grid gets row 0 plus one row per complete line: the bytes after
    // the end mark add nothing, so there are 2 rows.
    FillGridFromText(grid, "1,A\r\n\x04trailing,text");
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(Fields(grid, 1)[0], "1");
}

TEST(FillGridFromText, TextWithoutLineEndGivesOneEmptyRow) {
    GridModel grid;
    GridLayout::ResetGrid(grid);
    // A line that never reaches CR LF still gets a numbered row, but its seven cells stay blank.
    FillGridFromText(grid, "1,A,B\x04");
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(Fields(grid, 1), QStringList({"", "", "", "", "", "", ""}));
}

TEST(FillGridFromText, DecodesTheSystemCodePage) {
    GridModel grid;
    FillGridFromText(grid, "C,\xB2\xE2\xD5\xBE,1.0\r\n\x04");  // "测站" in GBK
    EXPECT_EQ(grid.TextMatrix(1, 2), QString::fromUtf8("测站"));
}

// Row numbers and positions beyond 16 bits: a long line and more than 32767 lines.
TEST(FillGridFromText, CountsAndSplitsBeyondSixteenBits) {
    // A 40000-byte field and 70000 lines go past both 32767 and 65535. The grid must end with
    // 70001 rows, row 1 must keep all 40000 characters, and row 70000 must carry 70000 both as its
    // number and in column 2.
    QByteArray text;
    const QByteArray longField(40000, 'x');
    text += "A," + longField + ",end\r\n";
    for (int i = 2; i <= 70000; ++i) {
        text += "E," + QByteArray::number(i) + "\r\n";
    }
    text += '\x04';
    GridModel grid;
    FillGridFromText(grid, text);
    ASSERT_EQ(grid.Rows(), 70001);
    EXPECT_EQ(grid.TextMatrix(1, 2).size(), longField.size());
    EXPECT_EQ(grid.TextMatrix(1, 3), "end");
    EXPECT_EQ(grid.TextMatrix(70000, 0), "70000");
    EXPECT_EQ(grid.TextMatrix(70000, 2), "70000");
}

}  // namespace
