#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "convert/CSurveyCalc.h"
#include "convert/SurveyPoints.h"
#include "grid/GridModel.h"
#include "support/GridRows.h"

namespace {

using Cells = GridRows::Cells;

void FillGrid(GridModel& grid, const std::vector<Cells>& rows) {
    GridRows::Fill(grid, rows);
}

struct Walked {
    SurveyPoints::Kind kind;
    int row;
    int stationRow;
    int recordNumber;
    QByteArray number;
    QByteArray x;
};

std::vector<Walked> Walk(const GridModel& grid) {
    std::vector<Walked> points;
    SurveyPoints::Walker walker(grid);
    while (walker.Next()) {
        const SurveyPoints::Point& p = walker.Current();
        points.push_back(
            {p.kind, p.row, p.stationRow, p.recordNumber, p.fields.number, p.fields.x});
    }
    return points;
}

// Which points a station owns, what is skipped, and the numbering of unnamed points.
TEST(SurveyPointsTest, WalksKindsStationsAndNumbers) {
    using K = SurveyPoints::Kind;
    GridModel grid;
    FillGrid(grid, {
                       {"E", "P0", "", "90", "0", "0", "10"},       // before any station
                       {"C", "ST1", "", "100", "200", "5", "1.5"},  //
                       {"B", "BS", "", "110", "200", "5"},          //
                       {"x", "skipped"},                            //
                       {"E", "", "", "90", "90", "1.5", "10"},      // unnamed: count before it
                       {"A", "K1", "  7", "8", "9"},                //
                       {" c", "ST2", "", "0", "0", "0", "0"},       //
                       {"e", "P3", "", "90", "0", "0", "2"},        //
                   });
    const std::vector<Walked> points = Walk(grid);
    ASSERT_EQ(points.size(), 7u);
    const std::vector<Walked> expected = {
        {K::Measured, 1, -1, 1, "P0", "10.000"}, {K::Station, 2, 2, 2, "ST1", "100"},
        {K::Backsight, 3, -1, 3, "BS", "110"},   {K::Measured, 5, 2, 4, "3", "100.000"},
        {K::Coordinate, 6, -1, 5, "K1", "7"},    {K::Station, 7, 7, 6, "ST2", "0"},
        {K::Measured, 8, 7, 7, "P3", "2.000"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].kind, expected[i].kind);
        EXPECT_EQ(points[i].row, expected[i].row);
        EXPECT_EQ(points[i].stationRow, expected[i].stationRow);
        EXPECT_EQ(points[i].recordNumber, expected[i].recordNumber);
        EXPECT_EQ(points[i].number, expected[i].number);
        EXPECT_EQ(points[i].x, expected[i].x);
    }
}

struct NumberCase {
    const char* name;
    const char* text;
    std::optional<double> value;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class WholeCellNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeCellNumberTest, ReadsOnlyWholeFiniteNumbers) {
    EXPECT_EQ(WholeCellNumber(QByteArrayView(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, WholeCellNumberTest,
    ::testing::Values(NumberCase{"Plain", "12.5", 12.5}, NumberCase{"Spaced", " \t-3.25 ", -3.25},
                      NumberCase{"Exponent", "1e3", 1000.0}, NumberCase{"Unit", "12.5m", {}},
                      NumberCase{"Word", "abc", {}}, NumberCase{"Empty", "", {}},
                      NumberCase{"Blank", "   ", {}}, NumberCase{"Inf", "inf", {}},
                      NumberCase{"NaN", "nan", {}}, NumberCase{"Overflow", "1e999", {}},
                      NumberCase{"TwoNumbers", "1 2", {}}, NumberCase{"DecimalComma", "1,5", {}}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

}  // namespace
