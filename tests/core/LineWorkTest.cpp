// The line builder: which points each line joins, in a table of small surveys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codes/CodeTable.h"
#include "codes/LineWork.h"
#include "codes/PointCode.h"

namespace {

// Each row under [codes] gives a code, its layer, a colour number, a point symbol and a line kind;
// the codes include open, closed and pointless lines, a code with spaces and a Chinese code.
const char* const kTable =
    "[codes]\n"
    "FENCE, FENCE, 3, cross, open\n"
    "BLDG, BUILDING, 5, square, closed\n"
    "EDGE OF ROAD, ROAD, 6, dot, open\n"
    "电缆, CABLE, 30, dot, open\n"
    "TREE, TREES, 3, circle, none\n";

CodeTable Table() {
    std::optional<CodeTableError> error;
    return CodeTable::Parse(QString::fromUtf8(kTable), &error);
}

// A point of a case: its code cell; "?" as the cell's first character makes it a point without
// numeric coordinates, "!" a station.
std::vector<LineWork::InputPoint> Points(const std::vector<const char*>& cells) {
    std::vector<LineWork::InputPoint> points;
    // n counts every cell, with or without coordinates, so point i gets n = i + 1; the fourth cell
    // gets (4, 40, 0.4).
    double n = 0;
    for (const char* cell : cells) {
        LineWork::InputPoint point;
        QString code = QString::fromUtf8(cell);
        n += 1;
        if (code.startsWith(u'?')) {
            code.remove(0, 1);
        } else {
            point.at = PointCoordinates{n, 10 * n, n / 10};
        }
        // Checked after '?', so a cell starting "?!" is both without coordinates and a station.
        if (code.startsWith(u'!')) {
            code.remove(0, 1);
            point.station = true;
        }
        point.code = code;
        points.push_back(point);
    }
    return points;
}

// Each line as "NAME:0,1,2" with a "+" after a closed one.
std::vector<std::string> Describe(const LineWork::Result& result) {
    std::vector<std::string> lines;
    for (const LineWork::Line& line : result.lines) {
        std::string text = line.name.toStdString() + ":";
        for (size_t i = 0; i < line.points.size(); ++i) {
            // Numbers are indexes into the points given to Build.
            text += (i ? "," : "") + std::to_string(line.points[i]);
        }
        lines.push_back(text + (line.closed ? "+" : ""));
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::vector<const char*> cells;
    std::vector<std::string> lines;
    // Expected count of points Build could not place, here those without coordinates.
    int leftOut = 0;
};

class LineBuilder : public testing::TestWithParam<LineCase> {};

TEST_P(LineBuilder, JoinsThePointsOfEachLine) {
    const LineWork::Result result = LineWork::Build(Points(GetParam().cells), Table());
    EXPECT_EQ(Describe(result), GetParam().lines);
    EXPECT_EQ(result.leftOut, GetParam().leftOut);
}

// "fence" joins FENCE, so case is ignored, and a TREE between points does not break the line. CL
// closes only a line of at least three points. "FENCE 2" and "FENCE2" are the same numbered line.
// WALL is not in the table and FENCEX is no numbered FENCE, so neither draws. The END word on a
// point without coordinates ends nothing, so FENCE runs 0,2,4.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBuilder,
    testing::Values(
        LineCase{"OneCodeInRecordedOrder", {"FENCE", "TREE", "FENCE", "fence"}, {"FENCE:0,2,3"}},
        LineCase{"StartWordStartsANewLine",
                 {"FENCE", "FENCE", "FENCE ST", "FENCE"},
                 {"FENCE:0,1", "FENCE:2,3"}},
        LineCase{"EndWordEndsAfterThePoint",
                 {"FENCE", "FENCE END", "FENCE", "FENCE"},
                 {"FENCE:0,1", "FENCE:2,3"}},
        LineCase{"CloseWordClosesBackToTheFirst",
                 {"FENCE", "FENCE", "FENCE cl", "FENCE", "FENCE"},
                 {"FENCE:0,1,2+", "FENCE:3,4"}},
        LineCase{"ClosedCodeClosesEveryLine",
                 {"BLDG", "BLDG", "BLDG", "BLDG ST", "BLDG", "BLDG"},
                 {"BLDG:0,1,2+", "BLDG:3,4,5+"}},
        LineCase{"TwoPointsCloseNothing", {"BLDG", "BLDG CL"}, {"BLDG:0,1"}},
        LineCase{"OnePointIsNoLine", {"FENCE END", "FENCE", "FENCE", "FENCE ST"}, {"FENCE:1,2"}},
        LineCase{"NumbersKeepParallelLinesApart",
                 {"FENCE1", "FENCE2", "FENCE1", "FENCE 2", "FENCE2 END", "FENCE1"},
                 {"FENCE1:0,2,5", "FENCE2:1,3,4"}},
        LineCase{"UnknownCodesDrawNoLine", {"WALL", "WALL", "WALL1", "FENCEX", "FENCEX"}, {}},
        LineCase{"LeftOutPointsBreakNoLine",
                 {"FENCE", "?FENCE END", "FENCE", "?TREE", "FENCE"},
                 {"FENCE:0,2,4"},
                 2},
        LineCase{"StationsTakeNoPart", {"FENCE", "!FENCE", "FENCE"}, {"FENCE:0,2"}},
        LineCase{"CodesWithSpaces",
                 {"EDGE OF ROAD", "edge  of road", "EDGE OF ROAD 1 ST", "EDGE OF ROAD1",
                  "EDGE OF ROAD END"},
                 {"EDGE OF ROAD:0,1,4", "EDGE OF ROAD1:2,3"}},
        LineCase{"ChineseCode",
                 {"电缆", "电缆 ST", "电缆", "电缆3", "电缆3"},
                 {"电缆:1,2", "电缆3:3,4"}},
        LineCase{"ControlWordsInAnyOrderAtTheEnd",
                 {"FENCE", "FENCE", "FENCE ST", "FENCE", "FENCE CL END"},
                 {"FENCE:0,1", "FENCE:2,3,4+"}}),
    [](const testing::TestParamInfo<LineCase>& test) { return test.param.name; });

TEST(LineBuilder, NumberedLinesShareTheirCodesLayerAndColour) {
    // Two numbered lines of the same base code FENCE.
    const LineWork::Result result =
        LineWork::Build(Points({"FENCE1", "FENCE1", "FENCE2", "FENCE2"}), Table());
    ASSERT_EQ(result.lines.size(), 2u);
    for (const LineWork::Line& line : result.lines) {
        EXPECT_EQ(line.code, "FENCE");
        EXPECT_EQ(line.layer, "FENCE");
        EXPECT_EQ(line.colour, 3);
    }
    // The second line is points 2 and 3; vertex 1 is point 3, whose n is 4, so y = 10 × 4 = 40.
    EXPECT_EQ(result.lines[1].vertices[1].y, 40);  // the points' own coordinates
}

TEST(PointCodes, UnknownCodeGoesToALayerNamedAfterIt) {
    const CodeTable table = Table();
    // "st" is the start word; the unknown code is upper-cased with '/' turned to '_' for its
    // layer, and it gets no style, a circle symbol and no line.
    const PointCode wall = ReadPointCode(QStringLiteral("wall/2 st"), table);
    EXPECT_EQ(wall.style, nullptr);
    EXPECT_EQ(wall.layer, "WALL_2");
    EXPECT_TRUE(wall.start);
    EXPECT_EQ(wall.symbol, PointSymbol::Circle);
    EXPECT_EQ(wall.line, LineKind::None);
    // An empty code goes to layer "0".
    EXPECT_EQ(ReadPointCode(QString(), table).layer, "0");
    // A control word alone is a code, not a control.
    const PointCode st = ReadPointCode(QStringLiteral("ST"), table);
    EXPECT_EQ(st.layer, "ST");
    EXPECT_FALSE(st.start);
}

}  // namespace
