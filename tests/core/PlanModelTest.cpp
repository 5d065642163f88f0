#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codes/CodeTable.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "plan/PlanLabels.h"
#include "plan/PlanModel.h"
#include "plan/PlanView.h"
#include "support/GridRows.h"

namespace {

using Cells = GridRows::Cells;
using Kind = SurveyPoints::Kind;

void FillGrid(GridModel& grid, const std::vector<Cells>& rows) {
    GridRows::Fill(grid, rows);
}

// Kinds, positions (X north, Y east), station links, what is left out and the extent.
TEST(PlanModel, PointsKindsStationsAndLeftOut) {
    GridModel grid;
    FillGrid(grid, {
                       {"C", "ST1", "STN", "100", "200", "5", "1.5"},  // station
                       {"B", "BS", "", "110", "200", "5"},             // backsight
                       {"E", "P1", "", "90", "0", "1.5", "10"},        // 10 north of ST1
                       {"A", "K1", "abc", "7", "9"},                   // X not a number
                       {"A", "K2", "50", "12.5m", "9"},                // Y not a whole number
                       {"C", "ST2", "", "x", "0", "0", "0"},           // station without X
                       {"E", "P2", "", "90", "90", "0", "2"},          // from ST2: made up
                       {"A", "K3", "60", "300", "9"},                  //
                   });
    const PlanModel model(grid);
    ASSERT_EQ(model.Count(), 4);
    EXPECT_EQ(model.LeftOut(), 4);

    struct Expected {
        Kind kind;
        int row;
        int station;
        double north;
        double east;
        const char* number;
    };
    const std::vector<Expected> expected = {
        {Kind::Station, 1, -1, 100, 200, "ST1"},
        {Kind::Backsight, 2, -1, 110, 200, "BS"},
        {Kind::Measured, 3, 0, 110, 200, "P1"},
        {Kind::Coordinate, 8, -1, 60, 300, "K3"},
    };
    for (int i = 0; i < model.Count(); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[static_cast<size_t>(i)];
        EXPECT_EQ(model.Point(i).kind, e.kind);
        EXPECT_EQ(model.Point(i).row, e.row);
        EXPECT_EQ(model.Point(i).station, e.station);
        EXPECT_NEAR(model.North(i), e.north, 1e-9);
        EXPECT_NEAR(model.East(i), e.east, 1e-9);
        EXPECT_EQ(model.Texts(i).number, e.number);
        EXPECT_EQ(model.PointAtRow(e.row), i);
    }
    EXPECT_EQ(model.PointAtRow(4), -1);  // left out
    EXPECT_EQ(model.PointAtRow(7), -1);
    EXPECT_EQ(model.PointAtRow(99), -1);

    const PlanExtent& extent = model.Extent();
    EXPECT_DOUBLE_EQ(extent.minNorth, 60);
    EXPECT_DOUBLE_EQ(extent.maxNorth, 110);
    EXPECT_DOUBLE_EQ(extent.minEast, 200);
    EXPECT_DOUBLE_EQ(extent.maxEast, 300);
    // Stations are drawn last, on top.
    EXPECT_EQ(model.DrawOrder().back(), 0);
}

// The model keeps no texts: it reads them from the grid when asked, and they must be exactly
// what the coordinate export walks (numbers trimmed at their end, coordinates at their start,
// an empty number counted, a measured point's reduced coordinates).
TEST(PlanModel, TextsAreTheWalkersTexts) {
    GridModel grid;
    FillGrid(grid, {
                       {"C", "ST1  ", "STN ", " 100", "200", " 5", "1.5"},
                       {"B", "", "BS", "110", "200", "5.25"},  // empty number: counted
                       {"E", "P1", "CODE", "87.5", "33.3333", "1.5", "10.123"},
                       {"A", "3", "7", "9", "x"},                 // the count's very digits
                       {"E", "", "", "90", "270", "1.6", "2"},    // measured, empty number
                       {"A", "K3", " 60.50 ", "300", " 9.000 "},  //
                   });
    // Bytes that are no GBK, as a file may hold them, come back as held.
    const QByteArrayView notGbk[] = {"B", "\xFF\x80 ", "\x81", "1", "2", "3"};
    grid.SetRows(std::max(grid.Rows(), 8));
    grid.SetRowBytes(7, notGbk, true);
    const PlanModel model(grid);
    ASSERT_EQ(model.Count(), 7);
    SurveyPoints::Walker walker(grid);
    int walked = 0;
    while (walker.Next()) {
        const SurveyPoints::Point& p = walker.Current();
        SCOPED_TRACE(p.row);
        const PointFields texts = model.Texts(model.PointAtRow(p.row));
        EXPECT_EQ(texts.number, p.fields.number);
        EXPECT_EQ(texts.code, p.fields.code);
        EXPECT_EQ(texts.x, p.fields.x);
        EXPECT_EQ(texts.y, p.fields.y);
        EXPECT_EQ(texts.z, p.fields.z);
        ++walked;
    }
    EXPECT_EQ(walked, 7);
    EXPECT_EQ(model.Texts(1).number, "1");
    EXPECT_EQ(model.Texts(model.PointAtRow(7)).number, "\xFF\x80");
}

// The codes come from the grid's cells: a FENCE line joins the fence points whose height is a
// number (a B row's as held, a measured point's reduced), the station keeps the stations' style.
TEST(PlanModel, CodesReadFromTheGridMakeStylesAndLines) {
    GridModel grid;
    FillGrid(grid, {
                       {"C", "ST1", "STN", "100", "200", "5", "1.5"},
                       {"B", "F1", "FENCE ", "110", "200", "5"},
                       {"B", "F2", "FENCE", "120", "200", "x"},  // height not a number
                       {"E", "F3", "FENCE", "90", "0", "1.5", "30"},
                       {"A", "K1", "130", "210", "6"},  // an A row has no code
                       {"B", "T1", "TREE", "140", "210", "6"},
                   });
    PlanModel model(grid);
    ASSERT_EQ(model.Count(), 6);
    std::optional<CodeTableError> error;
    model.ApplyCodes(CodeTable::Parse(
        QStringLiteral("[codes]\nFENCE, FENCE, 3, cross, open\nTREE, TREES, 3, circle, none\n"),
        &error));
    ASSERT_TRUE(model.Coded());
    ASSERT_EQ(model.Lines().size(), 1u);
    EXPECT_EQ(model.Lines()[0].points, (std::vector<int>{1, 3}));
    const auto layer = [&model](int i) { return model.Styles()[model.StyleOf(i)].layer; };
    EXPECT_EQ(layer(1), "FENCE");
    EXPECT_EQ(layer(2), "FENCE");
    EXPECT_EQ(layer(5), "TREES");
    EXPECT_NE(layer(0), layer(4));  // the station's style, the A row's "(no code)"
}

TEST(PlanModel, EmptyGridHasNoPoints) {
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    const PlanModel model(grid);
    EXPECT_TRUE(model.Empty());
    EXPECT_EQ(model.LeftOut(), 0);
    EXPECT_EQ(model.Index().Nearest(0, 0, 100), -1);
}

// Survey orientation: a measurement due north of its station lies straight up the screen, due
// east straight to the right, and one unit is the same number of pixels both ways.
struct OrientationCase {
    const char* name;
    const char* direction;
    double dx;  // expected screen offset from the station, in drawing units
    double dy;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(PlanOrientation, NorthUpEastRight) {
    GridModel grid;
    FillGrid(grid, {{"C", "ST", "", "1000", "2000", "0", "0"},
                    {"E", "P", "", "90", GetParam().direction, "0", "10"},
                    {"A", "FAR1", "970", "1970", "0"},
                    {"A", "FAR2", "1030", "2030", "0"}});
    const PlanModel model(grid);
    ASSERT_EQ(model.Count(), 4);
    PlanView view;
    view.SetSize(QSizeF(400, 300));
    view.Fit(model.Extent());
    const QPointF station = view.ToScreen(model.East(0), model.North(0));
    const QPointF point = view.ToScreen(model.East(1), model.North(1));
    const double unit = view.Scale();
    EXPECT_NEAR(point.x() - station.x(), GetParam().dx * 10 * unit, 1e-6);
    EXPECT_NEAR(point.y() - station.y(), GetParam().dy * 10 * unit, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, PlanOrientation,
                         ::testing::Values(OrientationCase{"North", "0", 0, -1},
                                           OrientationCase{"East", "90", 1, 0},
                                           OrientationCase{"South", "180", 0, 1},
                                           OrientationCase{"West", "270", -1, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// Fit: the whole extent shows inside the margin, centred, at one scale on both axes.
TEST(PlanView, FitShowsEverythingAtOneScale) {
    PlanView view;
    view.SetSize(QSizeF(600, 400));
    const PlanExtent extent{2000, 2100, 1000, 1050};  // 100 east by 50 north
    view.Fit(extent);
    const double m = PlanView::kFitMargin;
    EXPECT_DOUBLE_EQ(view.Scale(), std::min((600 - 2 * m) / 100, (400 - 2 * m) / 50));
    const QPointF sw = view.ToScreen(extent.minEast, extent.minNorth);
    const QPointF ne = view.ToScreen(extent.maxEast, extent.maxNorth);
    EXPECT_NEAR(sw.x(), m, 1e-9);  // the wider side fills the width
    EXPECT_NEAR(ne.x(), 600 - m, 1e-9);
    EXPECT_NEAR((sw.y() + ne.y()) / 2, 200, 1e-9);  // centred the other way
    EXPECT_GT(sw.y(), ne.y());                      // north is up

    // A single point sits in the middle at a finite scale.
    view.Fit(PlanExtent{5, 5, 7, 7});
    EXPECT_GT(view.Scale(), 0);
    EXPECT_LT(view.Scale(), 1000);
    EXPECT_EQ(view.ToScreen(5, 7), QPointF(300, 200));
}

TEST(PlanView, ZoomKeepsThePointUnderTheCursorAndPanFollowsTheDrag) {
    PlanView view;
    view.SetSize(QSizeF(600, 400));
    view.Fit(PlanExtent{0, 100, 0, 100});
    const QPointF cursor(150, 90);
    const double east = view.EastAt(cursor);
    const double north = view.NorthAt(cursor);
    const double scale = view.Scale();
    view.ZoomAt(cursor, 2.5);
    EXPECT_DOUBLE_EQ(view.Scale(), scale * 2.5);
    EXPECT_NEAR(view.ToScreen(east, north).x(), cursor.x(), 1e-9);
    EXPECT_NEAR(view.ToScreen(east, north).y(), cursor.y(), 1e-9);
    view.PanBy(QPointF(30, -20));
    EXPECT_NEAR(view.ToScreen(east, north).x(), cursor.x() + 30, 1e-9);
    EXPECT_NEAR(view.ToScreen(east, north).y(), cursor.y() - 20, 1e-9);
}

TEST(PlanView, ScaleBarIsOneTwoOrFiveTimesAPowerOfTen) {
    EXPECT_DOUBLE_EQ(ScaleBarLength(1.0, 160), 100);     // 160 units fit: 100
    EXPECT_DOUBLE_EQ(ScaleBarLength(1.0, 260), 200);     // 260: 200
    EXPECT_DOUBLE_EQ(ScaleBarLength(0.01, 160), 10000);  // 16000: 10000
    EXPECT_DOUBLE_EQ(ScaleBarLength(30, 160), 5);        // 5.33: 5
    EXPECT_DOUBLE_EQ(ScaleBarLength(500, 160), 0.2);     // 0.32: 0.2
}

// The index finds what a plain search finds.
TEST(SpatialIndex, NearestMatchesBruteForce) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<double> east(2000);
    std::vector<double> north(2000);
    PlanExtent extent{100, 0, 100, 0};
    for (size_t i = 0; i < east.size(); ++i) {
        east[i] = coordinate(random);
        north[i] = coordinate(random) * 0.3;  // a flat extent: cells are not square
        extent.minEast = std::min(extent.minEast, east[i]);
        extent.maxEast = std::max(extent.maxEast, east[i]);
        extent.minNorth = std::min(extent.minNorth, north[i]);
        extent.maxNorth = std::max(extent.maxNorth, north[i]);
    }
    SpatialIndex index;
    index.Build(east, north, extent);
    for (int q = 0; q < 200; ++q) {
        const double e = coordinate(random) * 1.2 - 10;  // some queries outside the extent
        const double n = coordinate(random) * 0.4 - 5;
        const double radius = 3;
        int best = -1;
        double bestDistance = radius * radius;
        for (size_t i = 0; i < east.size(); ++i) {
            const double d = (east[i] - e) * (east[i] - e) + (north[i] - n) * (north[i] - n);
            if (d <= bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        EXPECT_EQ(index.Nearest(e, n, radius), best) << e << " " << n;
    }
}

class PlanLabelsTest : public ::testing::Test {
protected:
    LabelOptions Options() const {
        LabelOptions options;
        options.ascent = 9;
        options.descent = 3;
        options.textWidth = [](const QString& text) {
            return 6.0 * static_cast<double>(text.size());
        };
        options.minOffset = 6;
        options.symbolRadius = 4;
        options.maxPoints = 50;
        return options;
    }

    std::vector<int> AllPoints(const PlanModel& model) const {
        std::vector<int> all;
        all.reserve(model.Count());
        for (int i = 0; i < model.Count(); ++i) {
            all.push_back(i);
        }
        return all;
    }
};

// Zoomed in, the number starts at (Y+1, X-1) and the turned height at (Y+1, X+1), as in the
// DXF; zoomed out, they keep clear of the symbol.
TEST_F(PlanLabelsTest, NumberAndHeightWhereTheDxfPutsThem) {
    GridModel grid;
    FillGrid(grid, {{"A", "K1", "100", "200", "12.5"}, {"A", "K2", "100", "260", "13"}});
    const PlanModel model(grid);
    PlanView view;
    view.SetSize(QSizeF(800, 600));
    view.Fit(model.Extent());
    ASSERT_GT(view.Scale(), 6);
    const std::vector<PlacedLabel> labels = PlaceLabels(model, view, AllPoints(model), Options());
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].text, "K1");
    EXPECT_FALSE(labels[0].rotated);
    EXPECT_EQ(labels[0].anchor, view.ToScreen(201, 99));
    EXPECT_EQ(labels[1].text, "12.5");
    EXPECT_TRUE(labels[1].rotated);
    EXPECT_EQ(labels[1].anchor, view.ToScreen(201, 101));

    view.ZoomAt(QPointF(400, 300), 0.5 / view.Scale());  // one unit is half a pixel
    const std::vector<PlacedLabel> far = PlaceLabels(model, view, AllPoints(model), Options());
    ASSERT_EQ(far.size(), 4u);
    EXPECT_EQ(far[0].anchor, view.ToScreen(200, 100) + QPointF(6, 6));
    EXPECT_EQ(far[1].anchor, view.ToScreen(200, 100) + QPointF(6, -6));
}

TEST_F(PlanLabelsTest, OverlappingAndCrowdedLabelsAreHidden) {
    GridModel grid;
    FillGrid(grid, {{"A", "K1", "100", "200", "12.5"},
                    {"A", "K2", "100.5", "200.5", "13"},  // on top of K1 when zoomed out
                    {"A", "K3", "0", "0", "1"}});
    const PlanModel model(grid);
    PlanView view;
    view.SetSize(QSizeF(800, 600));
    view.Fit(model.Extent());
    std::vector<PlacedLabel> labels = PlaceLabels(model, view, AllPoints(model), Options());
    ASSERT_EQ(labels.size(), 4u);  // K1 and K3, not K2
    EXPECT_EQ(labels[0].text, "K1");
    EXPECT_EQ(labels[2].text, "K3");

    // Zoomed in far enough, K2 has room again.
    view.Fit(PlanExtent{199, 202, 99, 102});
    labels = PlaceLabels(model, view, {0, 1}, Options());
    EXPECT_EQ(labels.size(), 4u);

    LabelOptions crowded = Options();
    crowded.maxPoints = 2;
    EXPECT_TRUE(PlaceLabels(model, view, AllPoints(model), crowded).empty());
}

// A whole job at Fit has too many points for their labels, but its stations keep theirs.
TEST_F(PlanLabelsTest, CrowdedViewStillNamesTheStations) {
    GridModel grid;
    FillGrid(grid, {{"C", "ST1", "STN", "100", "200", "5", "1.5"},
                    {"A", "K1", "140", "240", "6"},
                    {"A", "K2", "180", "280", "7"},
                    {"A", "K3", "99", "201", "5"}});  // under where ST1's name goes
    const PlanModel model(grid);
    PlanView view;
    view.SetSize(QSizeF(800, 600));
    view.Fit(model.Extent());
    LabelOptions crowded = Options();
    crowded.maxPoints = 3;
    const std::vector<PlacedLabel> labels = PlaceLabels(model, view, AllPoints(model), crowded);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "ST1");
    EXPECT_EQ(labels[1].text, "5");
}

}  // namespace
