/*
 * Checks the DXF text that a survey point becomes. The header and trailer together make an empty
 * ENTITIES section. Each point becomes a circle on layer NOKTA and two TEXT labels: the point
 * number on NOKTA_NO and the height on NOKTA_KOT, rotated 45 degrees. Entities builds one point in
 * the memory form with LF line ends, and Group spells out the expected text from its varying
 * values. The last test ties the disk form to the memory form by converting LF to CRLF.
 */
#include <gtest/gtest.h>

#include "convert/Dxf.h"
#include "convert/PointLayout.h"
#include "text/TextFile.h"

namespace {

// Builds one point in the memory form, whose lines end with LF, so each expectation can be written
// with Group.
RecordBuffer Entities(const PointFields& point) {
    RecordBuffer out;
    AppendPointRecord(out, point, PointLayout::Dxf, ",", 1, LineEnds::Memory);
    return out;
}

// The entity group with the eleven values in place, lines joined by LF.
RecordBuffer Group(const char* y, const char* x, const char* z, const char* labelX,
                   const char* numberLabelY, const char* numberLabel, const char* heightLabelY,
                   const char* heightLabel) {
    return std::string("CIRCLE\n8\nNOKTA\n10\n") + y + "\n20\n" + x + "\n30\n" + z +
           "\n40\n1\n0\nTEXT\n8\nNOKTA_NO\n10\n" + labelX + "\n20\n" + numberLabelY + "\n30\n" + z +
           "\n40\n1\n1\n" + numberLabel + "\n50\n0\n0\nTEXT\n8\nNOKTA_KOT\n10\n" + labelX +
           "\n20\n" + heightLabelY + "\n30\n" + z + "\n40\n1\n1\n" + heightLabel + "\n50\n45\n0\n";
}

TEST(Dxf, HeaderAndTrailerAloneAreTheEmptyDrawing) {
    RecordBuffer out;
    Dxf::AppendHeader(out, LineEnds::Disk);
    Dxf::AppendTrailer(out, LineEnds::Disk);
    // Every line ends with CRLF except the final EOF, which has no line end after it.
    EXPECT_EQ(out, "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF");
}

TEST(Dxf, PointWithCircleAndTwoLabels) {
    const RecordBuffer group = Entities({"12", "TREE", "1000.5", "2000.25", "10"});
    // Group 10 of the circle takes the fourth field (2000.25) and group 20 the third (1000.5). The
    // labels sit at 2000.25 + 1 = 2001.250. The number label is at 1000.5 - 1 = 999.500 and the
    // height label at 1000.5 + 1 = 1001.500, written with three decimals. Each label text is
    // right-aligned to ten characters.
    EXPECT_EQ(group, Group("2000.25", "1000.5", "10", "2001.250", "999.500", "        12",
                           "1001.500", "        10"));
    EXPECT_EQ(group.find("TREE"), std::string::npos);  // the code is not drawn
}

TEST(Dxf, EmptyHeightLeavesEmptyZLinesAndABlankLabel) {
    EXPECT_EQ(Entities({"1", "", "5", "6", ""}),
              Group("6", "5", "", "7.000", "4.000", "         1", "6.000", "          "));
}

TEST(Dxf, TextThatIsNoNumberStaysInTheCircleAndCountsZeroForLabels) {
    // The circle keeps "abc" as written, but the label positions count it as 0: 0 - 1 = -1.000 and
    // 0 + 1 = 1.000.
    EXPECT_EQ(Entities({"1", "", "abc", "6", "3"}),
              Group("6", "abc", "3", "7.000", "-1.000", "         1", "1.000", "         3"));
}

TEST(Dxf, LongPointNumberHasNoLeadingSpaces) {
    EXPECT_EQ(Entities({"STATION-0001", "", "0", "0", "-12.5"}),
              Group("0", "0", "-12.5", "1.000", "-1.000", "STATION-0001", "1.000", "     -12.5"));
}

TEST(Dxf, DoubleByteLabelCountsBytes) {
    // Two Chinese characters are four bytes in the code page: six spaces before them.
    EXPECT_EQ(
        Entities({"\xB2\xE2\xD5\xBE", "", "0", "0", "1"}),
        Group("0", "0", "1", "1.000", "-1.000", "      \xB2\xE2\xD5\xBE", "1.000", "         1"));
}

TEST(Dxf, LabelPositionsReadTheNumberPrefixOfTheTexts) {
    // Only the leading number of each text counts for the labels. "100.25m" gives 100.25, so
    // 99.250 and 101.250, and "  50" gives 50, so 51.000; the circle keeps both texts unchanged.
    EXPECT_EQ(
        Entities({"9", "", "100.25m", "  50", "7"}),
        Group("  50", "100.25m", "7", "51.000", "99.250", "         9", "101.250", "         7"));
}

TEST(Dxf, DiskFormIsTheMemoryFormWithCrLf) {
    RecordBuffer disk;
    const PointFields point{"12", "", "1000.5", "2000.25", "10"};
    AppendPointRecord(disk, point, PointLayout::Dxf, ",", 1, LineEnds::Disk);
    const RecordBuffer memory = Entities(point);
    EXPECT_EQ(QByteArray::fromStdString(disk),
              TextFile::ToDiskLineEnds(QByteArray::fromStdString(memory)));
}

}  // namespace
