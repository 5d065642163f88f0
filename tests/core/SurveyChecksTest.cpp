// The survey checks: small surveys that each carry one kind of fault (and a clean one), the
// tolerances at their edges, the stored tolerances, and the texts the findings are shown in.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

#include "checks/CheckTolerances.h"
#include "checks/SurveyChecks.h"
#include "grid/GridModel.h"
#include "settings/SettingsStore.h"
#include "support/GridRows.h"
#include "support/TestDirs.h"

namespace {

using Cells = GridRows::Cells;
using SurveyChecks::Kind;
using SurveyChecks::Severity;

// Station ST1 at X 1000, Y 2000, Z 50, instrument height 1.5: a measurement with zenith 90,
// target height 1.5 and direction 0 lies `d` north of it at height 50.
const Cells kStation = {"C", "ST1", "", "1000", "2000", "50", "1.5"};

// One finding a survey must produce, compared field by field with what Run reports.
struct Expected {
    Kind kind;
    Severity severity;
    // The grid rows the finding points at, counted from 1. In KnownPointOff, rows 2 and 3 are the
    // given point and its measurement.
    std::vector<int> rows;
    // The exact message, with its figures written to three decimals.
    const char* text;
};

// One survey for the table: its rows, every finding expected in the order Run reports them, and
// the tolerances to check against.
struct SurveyCase {
    const char* name;
    std::vector<Cells> rows;
    std::vector<Expected> findings;
    // Default tolerances unless a case passes Wider(). The messages show the defaults: 0.020 m
    // across, 0.030 m in height, 5000 m of slope distance, and heights between 0 and 5 m.
    CheckTolerances tolerances{};
};

void PrintTo(const SurveyCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultySurveys : public ::testing::TestWithParam<SurveyCase> {};

// Each case fills a fresh grid and runs all checks once.
TEST_P(FaultySurveys, FindExactlyTheirFault) {
    GridModel grid;
    GridRows::Fill(grid, GetParam().rows);
    const SurveyChecks::Report report = SurveyChecks::Run(grid, GetParam().tolerances);
    // The count is asserted first so the loop never indexes past either list. Findings are then
    // compared by position, so the order of Run's findings is part of what is tested.
    ASSERT_EQ(report.findings.size(), GetParam().findings.size());
    for (size_t i = 0; i < report.findings.size(); ++i) {
        // Tags any failure inside the loop with the finding's index.
        SCOPED_TRACE(i);
        const SurveyChecks::Finding& found = report.findings[i];
        const Expected& expected = GetParam().findings[i];
        // Kinds are compared through KindName so that a failure prints readable names.
        EXPECT_EQ(SurveyChecks::KindName(found.kind),
                  std::string(SurveyChecks::KindName(expected.kind)));
        EXPECT_EQ(found.severity, expected.severity);
        EXPECT_EQ(found.rows, expected.rows);
        // Converting to std::string lets gtest print both messages as text on a mismatch.
        EXPECT_EQ(found.text.toStdString(), expected.text);
    }
}

// Tolerances wide enough to clear faults that the default ones catch: 0.05 m passes an offset of
// 0.034 m, a 6000 m limit passes a 5500 m distance, and a 16 m height limit passes an instrument
// height of 15 m. The minimum height keeps its default.
CheckTolerances Wider() {
    CheckTolerances t;
    t.horizontal = 0.05;
    t.height = 0.05;
    t.maxDistance = 6000;
    t.maxHeight = 16;
    return t;
}

// With zenith 90, direction 0 moves X by the distance and direction 90 moves Y; height is station
// Z plus instrument height minus target height. Clean sits exactly on every limit, so the limits
// are inclusive: BS lands at X 1010.020, 0.020 m from its given 1010, and P2's heights of 46.5 and
// 46.53 are 0.030 apart. MeasuredTwiceApart reaches Y 2020 from ST1 and 2020.021 from ST2. Repeats
// at the same place or within tolerance are notes, a distance past its limit and heights outside
// their range are warnings, and the rest are errors.
INSTANTIATE_TEST_SUITE_P(
    Table, FaultySurveys,
    ::testing::Values(
        // Everything at the edge of its tolerance or limit, and nothing to say.
        SurveyCase{"Clean",
                   {kStation,
                    {"B", "BS", "", "1010", "2000", "50"},
                    {"E", "BS", "", "90", "0", "1.5", "10.020"},   // 0.020 m off: at the edge
                    {"E", "P1", "", "0", "360", "0", "5000"},      // angle and distance edges
                    {"E", "P2", "", "90", "0", "5", "20"},         // target height at its top
                    {"E", "P2", "", "90", "0", "4.97", "20.020"},  // 0.020 m, 0.030 m apart
                    {"A", "K1", "7", "8", "9"}},
                   {}},
        SurveyCase{"KnownPointOff",
                   {{"C", "ST2", "", "1000", "2000", "50", "1.5"},
                    {"A", "P17", "1010", "2000", "50"},
                    {"E", "P17", "", "90", "0", "1.5", "10.034"}},
                   {{Kind::KnownPoint,
                     Severity::Error,
                     {2, 3},
                     "Point P17 measured from station ST2 is 0.034 m from its given position "
                     "(tolerance 0.020 m) and 0.000 m from its given height (tolerance 0.030 m)"}}},
        SurveyCase{"KnownPointOffWithinWiderTolerance",
                   {kStation,
                    {"A", "P17", "1010", "2000", "50"},
                    {"E", "P17", "", "90", "0", "1.5", "10.034"}},
                   {},
                   Wider()},
        SurveyCase{"BacksightHeightOff",
                   {kStation,
                    {"B", "BS", "", "1010", "2000", "50.031"},
                    {"E", "BS", "", "90", "0", "1.5", "10"}},
                   {{Kind::KnownPoint,
                     Severity::Error,
                     {2, 3},
                     "Point BS measured from station ST1 is 0.000 m from its given position "
                     "(tolerance 0.020 m) and 0.031 m from its given height (tolerance 0.030 m)"}}},
        SurveyCase{"NumberForTwoPlaces",
                   {{"A", "K1", "100", "100", "10"}, {"A", "K1", "100.021", "100", "10"}},
                   {{Kind::DuplicateNumber,
                     Severity::Error,
                     {1, 2},
                     "Point K1 is given for 2 places 0.021 m apart (tolerance 0.020 m) and "
                     "0.000 m in height (tolerance 0.030 m)"}}},
        SurveyCase{"ExactRepeatIsANote",
                   {kStation, {"E", "P1", "", "90", "0", "1.5", "10"}, kStation},
                   {{Kind::DuplicateNumber,
                     Severity::Note,
                     {1, 3},
                     "Point ST1 is given 2 times at the same place"}}},
        SurveyCase{"RepeatWithinToleranceIsANote",
                   {{"A", "K1", "100", "100", "10"}, {"B", "K1", "", "100", "100.004", "10"}},
                   {{Kind::DuplicateNumber,
                     Severity::Note,
                     {1, 2},
                     "Point K1 is given 2 times, 0.004 m apart and 0.000 m in height: within "
                     "tolerance"}}},
        SurveyCase{"MeasuredTwiceApart",
                   {kStation,
                    {"E", "P5", "", "90", "90", "1.5", "20"},
                    {"C", "ST2", "", "1000", "2010", "50", "1.5"},
                    {"E", "P5", "", "90", "90", "1.5", "10.021"}},
                   {{Kind::RepeatedMeasurement,
                     Severity::Error,
                     {2, 4},
                     "Point P5 measured 2 times spreads 0.021 m (tolerance 0.020 m) and 0.000 m "
                     "in height (tolerance 0.030 m)"}}},
        SurveyCase{"BeforeTheFirstStation",
                   {{"E", "P1", "", "90", "0", "1.5", "10"},
                    {"E", "P2", "", "90", "0", "1.5", "10"},
                    kStation},
                   {{Kind::BeforeStation,
                     Severity::Error,
                     {1, 2},
                     "2 measurements before the first station: reduced from 0, 0, 0"}}},
        SurveyCase{"Angles",
                   {kStation,
                    {"E", "P1", "", "360.0001", "0", "1.5", "10"},
                    {"E", "P2", "", "90", "-0.5", "1.5", "10"},
                    {"E", "P3", "", "9O", "0", "1.5", "10"},
                    {"E", "P4", "", "90", "", "1.5", "10"}},
                   {{Kind::ZenithAngle,
                     Severity::Error,
                     {2},
                     "Zenith angle 360.0001 of point P1 is outside 0-360"},
                    {Kind::Direction,
                     Severity::Error,
                     {3},
                     "Horizontal direction -0.5 of point P2 is outside 0-360"},
                    {Kind::ZenithAngle,
                     Severity::Error,
                     {4},
                     "Zenith angle \"9O\" of point P3 is not a number: the point is left out of "
                     "the GIS and CAD outputs"},
                    {Kind::Direction,
                     Severity::Error,
                     {5},
                     "Horizontal direction of point P4 is empty: the point is left out of the GIS "
                     "and CAD outputs"}}},
        SurveyCase{"Distances",
                   {kStation,
                    {"E", "P1", "", "90", "0", "1.5", "0"},
                    {"E", "P2", "", "90", "0", "1.5", "-3.2"},
                    {"E", "P3", "", "90", "0", "1.5", "5000.001"},
                    {"E", "P4", "", "90", "0", "1.5", "12,5"}},
                   {{Kind::SlopeDistance,
                     Severity::Error,
                     {2},
                     "Slope distance of point P1 is zero: the point lies on its station"},
                    {Kind::SlopeDistance,
                     Severity::Error,
                     {3},
                     "Slope distance -3.2 m of point P2 is negative"},
                    {Kind::SlopeDistance,
                     Severity::Warning,
                     {4},
                     "Slope distance 5000.001 m of point P3 is beyond the limit of 5000.000 m"},
                    {Kind::SlopeDistance,
                     Severity::Error,
                     {5},
                     "Slope distance \"12,5\" of point P4 is not a number: the point is left out "
                     "of the GIS and CAD outputs"}}},
        SurveyCase{"Heights",
                   {{"C", "ST1", "", "1000", "2000", "50", "15"},
                    {"E", "P1", "", "90", "0", "-0.001", "10"},
                    {"E", "P2", "", "90", "0", "5.001", "11"},
                    {"E", "P3", "", "90", "0", "", "12"}},
                   {{Kind::InstrumentHeight,
                     Severity::Warning,
                     {1},
                     "Instrument height 15 m at station ST1 is outside 0.000-5.000 m"},
                    {Kind::TargetHeight,
                     Severity::Warning,
                     {2},
                     "Target height -0.001 m of point P1 is outside 0.000-5.000 m"},
                    {Kind::TargetHeight,
                     Severity::Warning,
                     {3},
                     "Target height 5.001 m of point P2 is outside 0.000-5.000 m"},
                    {Kind::TargetHeight,
                     Severity::Warning,
                     {4},
                     "Target height of point P3 is empty: taken as 0"}}},
        SurveyCase{"HeightsWithinWiderLimits",
                   {{"C", "ST1", "", "1000", "2000", "50", "15"},
                    {"E", "P1", "", "90", "0", "1.5", "5500"}},
                   {},
                   Wider()},
        SurveyCase{"StationWithoutCoordinates",
                   {kStation,
                    {"E", "P1", "", "90", "0", "1.5", "10"},
                    {"C", "ST2", "", "abc", "2000", "50", "1.5"},
                    {"E", "P2", "", "90", "0", "1.5", "10"},
                    {"E", "P3", "", "90", "0", "1.5", "10"}},
                   {{Kind::StationWithoutCoordinates,
                     Severity::Error,
                     {3, 4, 5},
                     "Station ST2 has no coordinates (X, Y or Z is not a number): its 2 "
                     "measurements are left out of the GIS and CAD outputs"}}},
        SurveyCase{"PointLeftOut",
                   {{"B", "K1", "", "1", "2", ""}, {"A", "K2", "1", "2", "3"}},
                   {{Kind::LeftOut,
                     Severity::Warning,
                     {1},
                     "Point K1 is left out of the GIS and CAD outputs: X, Y or Z is not a "
                     "number"}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Two stations (ST1 given twice), two given points and two measurements, plus a D row that counts
// as no point; points counts the six other rows.
TEST(SurveyChecks, SummaryCountsAndStatus) {
    GridModel grid;
    GridRows::Fill(grid, {kStation,
                          {"B", "BS", "", "1010", "2000", "50"},
                          {"E", "P1", "", "90", "0", "1.5", "0"},
                          {"D", "skipped"},
                          {"E", "P2", "", "90", "0", "1.5", "6000"},
                          {"A", "K1", "1", "2", "3"},
                          kStation});
    // With default tolerances, P1's zero distance is the one error, P2's 6000 m distance the one
    // warning, and the repeated ST1 the one note.
    const SurveyChecks::Report report = SurveyChecks::Run(grid, {});
    EXPECT_EQ(report.summary.stations, 2);
    EXPECT_EQ(report.summary.givenPoints, 2);
    EXPECT_EQ(report.summary.measurements, 2);
    EXPECT_EQ(report.summary.points, 6);
    EXPECT_EQ(report.Count(Severity::Error), 1);
    EXPECT_EQ(report.Count(Severity::Warning), 1);
    EXPECT_EQ(report.Count(Severity::Note), 1);
    // The status counts only errors and warnings, 1 + 1 = 2, and leaves the note aside. A report
    // with no findings reads as all passed.
    EXPECT_EQ(SurveyChecks::StatusText(report), QStringLiteral("2 checks need a look"));
    EXPECT_EQ(SurveyChecks::StatusText(SurveyChecks::Report{}),
              QStringLiteral("All checks passed"));
}

// A known point 0.034 m off gives one finding. Its JSON gives kind and severity as lower-case
// words, keeps the grid rows and the point's non-ASCII name, and carries the figures behind the
// message.
TEST(SurveyChecks, JsonCarriesKindSeverityRowsPointAndFigures) {
    GridModel grid;
    GridRows::Fill(grid, {kStation,
                          {"A", "点17", "1010", "2000", "50"},
                          {"E", "点17", "", "90", "0", "1.5", "10.034"}});
    const SurveyChecks::Report report = SurveyChecks::Run(grid, {});
    // The parse error is kept so that a malformed document fails with its message rather than only
    // with a wrong shape.
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(SurveyChecks::ToJson(report), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(json.isArray());
    ASSERT_EQ(json.array().size(), 1);
    const QJsonObject finding = json.array().at(0).toObject();
    EXPECT_EQ(finding["kind"].toString(), QStringLiteral("known-point"));
    EXPECT_EQ(finding["severity"].toString(), QStringLiteral("error"));
    EXPECT_EQ(finding["rows"].toArray(), (QJsonArray{2, 3}));
    EXPECT_EQ(finding["point"].toString(), QStringLiteral("点17"));
    const QJsonObject figures = finding["figures"].toObject();
    // EXPECT_DOUBLE_EQ allows a few units in the last place, because the offset is a difference of
    // coordinates near 1010 and need not come out exactly as 0.034.
    EXPECT_DOUBLE_EQ(figures["horizontal"].toDouble(), 0.034);
    EXPECT_DOUBLE_EQ(figures["height"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(figures["horizontal_tolerance"].toDouble(), 0.020);
    EXPECT_DOUBLE_EQ(figures["height_tolerance"].toDouble(), 0.030);
}

// A run such as 2 to 5 is joined with a dash, while the pair 11, 12 stays listed as two rows. An
// empty list gives an empty string.
TEST(SurveyChecks, RowsTextJoinsRuns) {
    EXPECT_EQ(SurveyChecks::RowsText({}), QString());
    EXPECT_EQ(SurveyChecks::RowsText({3}), QStringLiteral("3"));
    EXPECT_EQ(SurveyChecks::RowsText({2, 3, 4, 5, 9, 11, 12}), QStringLiteral("2-5, 9, 11, 12"));
}

// ScopedSettingsFile is held for the whole test. With nothing stored yet, Load must give the
// defaults.
TEST(CheckSettings, StoredValuesReadBackAndBadOnesFallBack) {
    ScopedSettingsFile settings;
    EXPECT_EQ(CheckSettings::Load(), CheckTolerances{});
    CheckTolerances changed;
    changed.horizontal = 0.015;
    changed.maxDistance = 3000;
    changed.maxHeight = 2.5;
    // Save must report success, and reading back must return the changed fields with the untouched
    // ones still at their defaults.
    ASSERT_TRUE(CheckSettings::Save(changed));
    EXPECT_EQ(CheckSettings::Load(), changed);

    // A value that is not a number or negative, or a range upside down, reads as its default.
    SettingsStore::SaveValue(QStringLiteral("Checks"), QStringLiteral("HorizontalTolerance"),
                             QStringLiteral("abc"));
    // A negative tolerance counts as bad like a word does: -1 reads back as the default 0.030.
    SettingsStore::SaveValue(QStringLiteral("Checks"), QStringLiteral("HeightTolerance"),
                             QStringLiteral("-1"));
    // A minimum of 3 against the stored maximum of 2.5 turns the range upside down, so both ends
    // fall back to 0 and 5.
    SettingsStore::SaveValue(QStringLiteral("Checks"), QStringLiteral("MinHeight"),
                             QStringLiteral("3"));
    const CheckTolerances loaded = CheckSettings::Load();
    // A bad value falls back to the default 0.020, not to the 0.015 saved before it, while the
    // well-formed stored maxDistance of 3000 survives.
    EXPECT_EQ(loaded.horizontal, 0.020);
    EXPECT_EQ(loaded.height, 0.030);
    EXPECT_EQ(loaded.maxDistance, 3000);
    EXPECT_EQ(loaded.minHeight, 0);
    EXPECT_EQ(loaded.maxHeight, 5);
}

}  // namespace
