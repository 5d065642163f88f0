/*
 * Follows SurveyPoints::Walker through grids filled row by row with GridRows. Each Next steps to
 * the following point, and Current describes it: its kind, grid row, owning station row, running
 * record number, cell texts and the numbers those texts read as. The tests check which rows become
 * points and how unnamed points are numbered, when a measured position counts as made up while the
 * reduction still writes the same X text, and that a NumbersOnly walk meets the same points with
 * the same numbers but empty texts. WholeCellNumber and the two-answer CellNumber must accept a
 * cell only when all of it is one finite number.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "convert/SurveyCalc.h"
#include "convert/SurveyPoints.h"
#include "grid/GridModel.h"
#include "support/GridRows.h"

namespace {

using Cells = GridRows::Cells;

// Thin wrapper over GridRows::Fill; the points then report the first Cells as row 1.
void FillGrid(GridModel& grid, const std::vector<Cells>& rows) {
    GridRows::Fill(grid, rows);
}

// Copies the compared fields of each point, so nothing refers into the walker once Walk returns.
struct Walked {
    SurveyPoints::Kind kind;
    int row;
    int stationRow;
    int recordNumber;
    QByteArray number;
    QByteArray x;
};

// Collects every point in walk order; Next returns false once no point is left.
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
    // Eight rows give seven points. The kind letter ignores case and leading spaces (' c', 'e'),
    // and the 'x' row yields nothing but still takes up its row. Record numbers count points, not
    // rows: the unnamed measurement on row 5 is record 4 and is numbered '3'. Only measurements
    // and stations carry a station row, -1 before the first station, and a station owns itself.
    // Measured X is reduced to three decimals, 100 + 0 for direction 90, while given points keep
    // their text without the leading spaces.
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
    // Asserting the count first keeps the loop below in range.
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

// One walk row: an optional station, the measurement, the reason its position counts as made up,
// and the X text written for it anyway.
struct MadeUpCase {
    const char* name;
    Cells station;  // empty: no station row
    Cells measurement;
    SurveyPoints::MadeUp madeUp;
    const char* x;  // what the coordinate layouts keep writing
};

void PrintTo(const MadeUpCase& c, std::ostream* os) {
    *os << c.name;
}

class MadeUpPositions : public ::testing::TestWithParam<MadeUpCase> {};

// A measurement's position is made up when its station or its own readings hold no number; the
// reduction itself goes on as it always has (missing numbers read as 0).
TEST_P(MadeUpPositions, SaysWhyAndKeepsTheOldReduction) {
    std::vector<Cells> rows;
    if (!GetParam().station.empty()) {
        rows.push_back(GetParam().station);
    }
    rows.push_back(GetParam().measurement);
    GridModel grid;
    FillGrid(grid, rows);
    SurveyPoints::Walker walker(grid);
    // The first Measured point is the case's measurement; the station row is passed over.
    const SurveyPoints::Point* measured = nullptr;
    while (walker.Next()) {
        if (walker.Current().kind == SurveyPoints::Kind::Measured) {
            measured = &walker.Current();
            break;
        }
    }
    ASSERT_NE(measured, nullptr);
    // madeUp names which side lacked a number, and HasTruePosition must be true exactly in the
    // rows where madeUp is No.
    EXPECT_EQ(measured->madeUp, GetParam().madeUp);
    EXPECT_EQ(measured->HasTruePosition(), GetParam().madeUp == SurveyPoints::MadeUp::No);
    EXPECT_EQ(measured->fields.x, GetParam().x);
}

using M = SurveyPoints::MadeUp;
// With zenith 90 and direction 0, X is station X plus distance: 100 + 10 = 110.000, or 0 + 10 =
// 10.000 with no station. A station or reading that is not wholly a number still feeds the
// reduction: 'abc' counts as 0 and gives 10.000, a zenith of 'x' counts as 0, which points
// straight up and leaves X at 100.000, and 'nan' carries NaN through to the text. Having no
// station at all is not a made-up reason, and neither is an empty height.
INSTANTIATE_TEST_SUITE_P(
    Table, MadeUpPositions,
    ::testing::Values(
        MadeUpCase{"Measured",
                   {"C", "S", "", "100", "0", "5", "1.5"},
                   {"E", "P", "", "90", "0", "1.5", "10"},
                   M::No,
                   "110.000"},
        MadeUpCase{"BeforeAnyStation", {}, {"E", "P", "", "90", "0", "1.5", "10"}, M::No, "10.000"},
        MadeUpCase{"StationXWord",
                   {"C", "S", "", "abc", "0", "5", "1.5"},
                   {"E", "P", "", "90", "0", "1.5", "10"},
                   M::StationNotANumber,
                   "10.000"},
        MadeUpCase{"StationZEmpty",
                   {"C", "S", "", "100", "0", "", "1.5"},
                   {"E", "P", "", "90", "0", "1.5", "10"},
                   M::StationNotANumber,
                   "110.000"},
        MadeUpCase{"StationYWithUnit",
                   {"C", "S", "", "100", "7m", "5", "1.5"},
                   {"E", "P", "", "90", "0", "1.5", "10"},
                   M::StationNotANumber,
                   "110.000"},
        MadeUpCase{"ZenithWord",
                   {"C", "S", "", "100", "0", "5", "1.5"},
                   {"E", "P", "", "x", "0", "1.5", "10"},
                   M::ReadingNotANumber,
                   "100.000"},
        MadeUpCase{"DirectionEmpty",
                   {"C", "S", "", "100", "0", "5", "1.5"},
                   {"E", "P", "", "90", "", "1.5", "10"},
                   M::ReadingNotANumber,
                   "110.000"},
        MadeUpCase{"DistanceNan",
                   {"C", "S", "", "100", "0", "5", "1.5"},
                   {"E", "P", "", "90", "0", "1.5", "nan"},
                   M::ReadingNotANumber,
                   "nan"},
        // The heights only move Z; an empty one has always read as 0.
        MadeUpCase{"TargetHeightEmpty",
                   {"C", "S", "", "100", "0", "5", ""},
                   {"E", "P", "", "90", "0", "", "10"},
                   M::No,
                   "110.000"}),
    [](const auto& test) { return std::string(test.param.name); });

// One whole-cell row: value is empty unless the entire text, ignoring white space around it, is
// one finite number.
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
    const QByteArrayView text(GetParam().text);
    // WholeCellNumber returns an optional that is empty for any text that is not wholly a finite
    // number.
    EXPECT_EQ(WholeCellNumber(text), GetParam().value);
    // One reading for both answers: CellNumber's number, and whether it is the whole cell.
    bool whole = false;
    // A single call gives both answers: the number as the one-argument CellNumber reads it, and in
    // whole whether it filled the cell.
    const double value = CellNumber(text, whole);
    EXPECT_EQ(whole, GetParam().value.has_value());
    // Bits rather than ==, so that the NaN read from 'nan' still matches itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(CellNumber(text)));
}

// Spaces or tabs around the number are allowed and hexadecimal is read (' 0x1A\t' is 26), but a
// unit, a second number, a comma or a bare sign make the cell not whole. Infinity, NaN and the
// overflowing '1e999' are refused as not finite, yet '1e-999' underflows to 0.0 and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cells, WholeCellNumberTest,
    ::testing::Values(NumberCase{"Plain", "12.5", 12.5}, NumberCase{"Spaced", " \t-3.25 ", -3.25},
                      NumberCase{"Exponent", "1e3", 1000.0}, NumberCase{"Unit", "12.5m", {}},
                      NumberCase{"Word", "abc", {}}, NumberCase{"Empty", "", {}},
                      NumberCase{"Blank", "   ", {}}, NumberCase{"Inf", "inf", {}},
                      NumberCase{"NaN", "nan", {}}, NumberCase{"Overflow", "1e999", {}},
                      NumberCase{"TwoNumbers", "1 2", {}}, NumberCase{"DecimalComma", "1,5", {}},
                      NumberCase{"Hex", " 0x1A\t", 26.0}, NumberCase{"HexWithoutDigits", "0x", {}},
                      NumberCase{"Plus", "+5", 5.0}, NumberCase{"SignAlone", "-", {}},
                      NumberCase{"Underflow", "1e-999", 0.0}),
    [](const ::testing::TestParamInfo<NumberCase>& test) { return test.param.name; });

}  // namespace

// The numbers the walk hands on are bit for bit those its texts read back as: rounding to
// thousandths, the sign of a negative zero, values past 2^53 thousandths, infinities, and the
// texts of given points that are not (or not only) numbers.
TEST(SurveyPointsTest, NumbersAreThoseTheTextsReadAs) {
    // Seventeen rows, one point each, chosen to hit the edges of turning numbers into text and
    // back.
    GridModel grid;
    // Rows count from 1: the unnamed measurement is row 15 and the backsight named only with
    // spaces is row 17, the two that the loop expects to be numbered by count. P2 gives negative
    // zero: direction 180 and distance 0.0004 put X at -0.0004, written as '-0.000', which reads
    // back with its sign bit set.
    FillGrid(grid, {
                       {"C", "ST1", "", "0", "0", "0", "0"},                  //
                       {"E", "P1", "", "90", "0.0000001", "0", "0.0001"},     // rounds to 0.000
                       {"E", "P2", "", "90", "180", "0", "0.0004"},           // -0.000
                       {"E", "P3", "", "90", "0", "0", "0.0005"},             // a tie
                       {"E", "P4", "", "90", "45", "1.5", "1234.5678"},       //
                       {"E", "P5", "", "90", "30", "0", "12345678901234.5"},  // past 2^53 / 1000
                       {"E", "P6", "", "90", "0", "0", "1e308"},              //
                       {"E", "P7", "", "0", "0", "-1e308", "1e308"},          // infinite height
                       {"A", "K1", "12.5m", "8", "9"},                        //
                       {"A", "K2", " 0x1A ", "-0", "1e3"},                    //
                       {"B", "K3", "", "inf", "1", "2"},                      //
                       {"C", "ST2", "", "1.25", "2.5", "x"},                  //
                       {"E", "P8", "", "90", "0", "0", "10"},                 // station not numeric
                       {"C", "ST3", "", "10", "20", "30", "1.5"},             //
                       {"E", "", "", "90", "0", "0", "10"},                   // unnamed
                       {"E", "P9", "", "0", "0", "-1e308", "1e308"},          // X, Y, no Z
                       {"B", "  ", "", "1", "2", "3m"},                       // unnamed, no Z
                   });
    // Bit patterns make NaN, infinities and negative zero compare exactly.
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    // Each number on its own: what its text reads as, NaN for none.
    const auto each = [](const QByteArray& text) {
        // A text that is not wholly a finite number stands for NaN.
        return WholeCellNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    // Two walkers over the same grid, stepped in lockstep.
    SurveyPoints::Walker walker(grid);
    // A walk for the numbers alone gives the very same numbers, and no texts.
    SurveyPoints::Walker numbersOnly(grid, SurveyPoints::Walker::Fields::NumbersOnly);
    int points = 0;
    while (walker.Next()) {
        const SurveyPoints::Point& p = walker.Current();
        SCOPED_TRACE(p.row);
        // A point has a position exactly when its written X, Y and Z read back as coordinates, and
        // that position must be those read-back numbers to the bit.
        const std::optional<PointCoordinates> read = NumericCoordinates(p.fields);
        ASSERT_EQ(p.at.has_value(), read.has_value());
        if (read) {
            EXPECT_EQ(bits(p.at->x), bits(read->x));
            EXPECT_EQ(bits(p.at->y), bits(read->y));
            EXPECT_EQ(bits(p.at->z), bits(read->z));
        }
        // Each of numbers.x, y and z is NaN unless its own text is wholly a finite number.
        EXPECT_EQ(bits(p.numbers.x), bits(each(p.fields.x)));
        EXPECT_EQ(bits(p.numbers.y), bits(each(p.fields.y)));
        EXPECT_EQ(bits(p.numbers.z), bits(each(p.fields.z)));
        // Only the nameless rows are numbered by count; a name made only of spaces counts as no
        // name.
        EXPECT_EQ(p.numberedByCount, p.row == 15 || p.row == 17);

        // The second walk must not end before the first.
        ASSERT_TRUE(numbersOnly.Next());
        const SurveyPoints::Point& n = numbersOnly.Current();
        EXPECT_EQ(n.kind, p.kind);
        EXPECT_EQ(n.row, p.row);
        EXPECT_EQ(n.stationRow, p.stationRow);
        EXPECT_EQ(n.recordNumber, p.recordNumber);
        EXPECT_EQ(n.madeUp, p.madeUp);
        EXPECT_EQ(n.numberedByCount, p.numberedByCount);
        ASSERT_EQ(n.at.has_value(), p.at.has_value());
        if (p.at) {
            EXPECT_EQ(bits(n.at->x), bits(p.at->x));
            EXPECT_EQ(bits(n.at->y), bits(p.at->y));
            EXPECT_EQ(bits(n.at->z), bits(p.at->z));
        }
        EXPECT_EQ(bits(n.numbers.x), bits(p.numbers.x));
        EXPECT_EQ(bits(n.numbers.y), bits(p.numbers.y));
        EXPECT_EQ(bits(n.numbers.z), bits(p.numbers.z));
        // NumbersOnly leaves all five texts empty.
        EXPECT_TRUE(n.fields.number.isEmpty() && n.fields.code.isEmpty() && n.fields.x.isEmpty() &&
                    n.fields.y.isEmpty() && n.fields.z.isEmpty());
        ++points;
    }
    // Nor may the second walk go on after the first has ended.
    EXPECT_FALSE(numbersOnly.Next());
    // Every one of the 17 rows is a point, so this walk skips none.
    EXPECT_EQ(points, 17);
}
