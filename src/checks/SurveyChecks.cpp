/*
 * Runs the survey checks over a grid and gathers their findings into a Report. Run makes a Checker
 * whose Walk goes through the points row by row. It counts each kind, checks angle, distance and
 * height cells, and collects every point with a usable position. Compare then groups the collected
 * points by number and checks given points against each other, measurements against a given point,
 * and repeated measurements against each other. At the end the findings are stable-sorted by their
 * row lists.
 */
#include "checks/SurveyChecks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "convert/PointCoordinates.h"
#include "convert/SurveyCalc.h"
#include "convert/SurveyPoints.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"

namespace SurveyChecks {

namespace {

// The figures come from millimetre texts: a difference that equals its tolerance is within it,
// whatever the last bit of the subtraction says.
constexpr double kSlack = 1e-6;

// Up to this many positions of one point are compared pair by pair; beyond it the diagonal of
// their extent stands in for the largest distance (never smaller, so no fault is missed).
constexpr size_t kPairwiseLimit = 500;

// The columns of a measurement row and of a station row.
constexpr int kZenithCol = 4;
constexpr int kDirectionCol = 5;
constexpr int kTargetHeightCol = 6;
constexpr int kSlopeCol = 7;
// Station rows hold the instrument height in the same column where measurement rows hold the slope
// distance, so both use column 7.
constexpr int kInstrumentHeightCol = 7;

bool Beyond(double value, double limit) {
    // With a tolerance of 0.020, a value of 0.0200004 is not beyond it, but 0.0201 is.
    return value > limit + kSlack;
}

QString Metres(double value) {
    return QString::number(value, 'f', 3);
}

// Figures as shown: metres to the millimetre, so the JSON reads as the text does.
double Rounded(double value) {
    // A value of 0.03449 becomes 34.49, rounds to 34, and gives 0.034.
    return std::round(value * 1000.0) / 1000.0;
}

QString Times(int count, const char* one, const char* many) {
    // Times(1, "measurement", "measurements") gives "1 measurement"; a count of 3 gives "3
    // measurements".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// A point with a true position, for the comparisons.
struct Placed {
    // The raw bytes of the point number, compared byte by byte when grouping.
    QByteArray number;
    int row = 0;
    // Indexes m_stationName when a finding names the station.
    int stationRow = -1;  // measured points only
    // Compare splits each group of one number by this flag.
    bool given = false;   // station, B or A row
    PointCoordinates at;
};

// The largest horizontal distance between two of the positions, and the height range.
std::pair<double, double> Spread(const std::vector<const Placed*>& points) {
    // Needs at least one point, since front() is read before the loop; CompareGroup calls it only
    // with two or more.
    double minZ = points.front()->at.z;
    double maxZ = minZ;
    double minX = points.front()->at.x;
    double maxX = minX;
    double minY = points.front()->at.y;
    double maxY = minY;
    for (const Placed* p : points) {
        minZ = std::min(minZ, p->at.z);
        maxZ = std::max(maxZ, p->at.z);
        minX = std::min(minX, p->at.x);
        maxX = std::max(maxX, p->at.x);
        minY = std::min(minY, p->at.y);
        maxY = std::max(maxY, p->at.y);
    }
    double horizontal = 0;
    // Pairwise checking is quadratic: 500 positions already make 124,750 pairs.
    if (points.size() <= kPairwiseLimit) {
        for (size_t i = 0; i < points.size(); ++i) {
            for (size_t j = i + 1; j < points.size(); ++j) {
                horizontal = std::max(horizontal, std::hypot(points[i]->at.x - points[j]->at.x,
                                                             points[i]->at.y - points[j]->at.y));
            }
        }
    } else {
        // An extent of 3 m by 4 m gives 5 m here, even when no two points are that far apart.
        horizontal = std::hypot(maxX - minX, maxY - minY);
    }
    // The height figure is the whole range of Z, not a pairwise value.
    return {horizontal, maxZ - minZ};
}

// Holds references to the grid and the report, so it must not outlive either. Compare reads the
// points Walk collected, so Run calls Walk first.
class Checker {
public:
    Checker(const GridModel& grid, Report& report) : m_grid(grid), m_report(report) {}

    void Walk() {
        SurveyPoints::Walker walker(m_grid);
        while (walker.Next()) {
            const SurveyPoints::Point& p = walker.Current();
            // Each point counts once here and once more under its kind below.
            ++m_report.summary.points;
            switch (p.kind) {
                case SurveyPoints::Kind::Station:
                    ++m_report.summary.stations;
                    TakeStation(p);
                    break;
                case SurveyPoints::Kind::Backsight:
                case SurveyPoints::Kind::Coordinate:
                    ++m_report.summary.givenPoints;
                    TakeGiven(p);
                    break;
                case SurveyPoints::Kind::Measured:
                    ++m_report.summary.measurements;
                    TakeMeasurement(p);
                    break;
            }
        }
        // These come after the walk because they need every measurement row of each station and
        // the full count before the first station.
        FinishStationsWithoutCoordinates();
        FinishBeforeStation();
    }

    void Compare() {
        std::vector<const Placed*> order;
        order.reserve(m_placed.size());
        for (const Placed& p : m_placed) {
            order.push_back(&p);
        }
        // The stable sort keeps points of one number in the order they were collected, so
        // given.front() is the first given point of that number.
        std::stable_sort(order.begin(), order.end(),
                         [](const Placed* a, const Placed* b) { return a->number < b->number; });
        std::vector<const Placed*> given;
        std::vector<const Placed*> measured;
        // Each pass takes the run [first, end) of one number and splits it into given and measured
        // points.
        for (size_t first = 0; first < order.size();) {
            size_t end = first;
            given.clear();
            measured.clear();
            while (end < order.size() && order[end]->number == order[first]->number) {
                (order[end]->given ? given : measured).push_back(order[end]);
                ++end;
            }
            CompareGroup(given, measured);
            first = end;
        }
    }

private:
    const CheckTolerances& Tol() const { return m_report.tolerances; }

    // The returned reference lasts only until the next Add, because push_back may move the vector.
    Finding& Add(Kind kind, Severity severity, std::vector<int> rows, QString point, QString text,
                 std::vector<Figure> figures = {}) {
        m_report.findings.push_back(Finding{kind, severity, std::move(rows), std::move(point),
                                            std::move(text), std::move(figures)});
        return m_report.findings.back();
    }

    // A cell's number when all of it is one.
    std::optional<double> CellValue(int row, int col) {
        // One m_scratch buffer serves every CodePageBytes call of the run. A cell such as "12.5m"
        // gives no number.
        return WholeCellNumber(m_grid.Cell(row, col).CodePageBytes(m_scratch));
    }

    // A cell's text as a finding quotes it. Only read for a finding: most cells never are.
    QString CellShown(int row, int col) const { return m_grid.TextMatrix(row, col).trimmed(); }

    // `of` says whose value it is: "of point P5", "at station ST1".
    static QString NotANumber(const QString& what, const QString& text, const QString& of) {
        // An empty cell reads as "Zenith angle of point P5 is empty"; any other text reads as
        // "Zenith angle "x" of point P5 is not a number".
        return text.isEmpty() ? QStringLiteral("%1 %2 is empty").arg(what, of)
                              : QStringLiteral("%1 \"%2\" %3 is not a number").arg(what, text, of);
    }

    void TakeStation(const SurveyPoints::Point& p) {
        // Kept by row so that findings about measurements from this station, or about its missing
        // coordinates, can name it later.
        m_stationName[p.row] = p.fields.number;
        CheckHeight(p, kInstrumentHeightCol, Kind::InstrumentHeight,
                    QStringLiteral("Instrument height"), "at station ");
        if (const std::optional<PointCoordinates>& at = p.at) {
            // A station with coordinates is compared as a given point, with no station row of its
            // own.
            m_placed.push_back({p.fields.number, p.row, -1, true, *at});
        } else {
            // The measurement rows from this station are added as the walk meets them.
            m_stationsWithout.push_back({p.row, {}});
        }
    }

    void TakeGiven(const SurveyPoints::Point& p) {
        if (const std::optional<PointCoordinates>& at = p.at) {
            m_placed.push_back({p.fields.number, p.row, -1, true, *at});
            return;
        }
        const QString name = CodePage::Decode(p.fields.number);
        Add(Kind::LeftOut, Severity::Warning, {p.row}, name,
            QStringLiteral("Point %1 is left out of the GIS and CAD outputs: X, Y or Z is not a "
                           "number")
                .arg(name));
    }

    // All four cell checks run on every measurement, including those before the first station.
    void TakeMeasurement(const SurveyPoints::Point& p) {
        CheckAngle(p, kZenithCol, Kind::ZenithAngle, QStringLiteral("Zenith angle"));
        CheckAngle(p, kDirectionCol, Kind::Direction, QStringLiteral("Horizontal direction"));
        CheckDistance(p);
        CheckHeight(p, kTargetHeightCol, Kind::TargetHeight, QStringLiteral("Target height"),
                    "of point ");
        // A negative station row means no station came before this one. Such rows are gathered for
        // one finding, the first one's number is kept for it, and none of them is compared by
        // position.
        if (p.stationRow < 0) {
            m_beforeStation.push_back(p.row);
            if (m_beforeStation.size() == 1) {
                m_firstBeforeStation = CodePage::Decode(p.fields.number);
            }
            return;
        }
        // Only the latest station without coordinates is checked, and a measurement from it gets
        // its row listed there.
        if (!m_stationsWithout.empty() && m_stationsWithout.back().first == p.stationRow) {
            m_stationsWithout.back().second.push_back(p.row);
        }
        // Only points passing HasTruePosition are compared, and only if `at` also holds a value.
        if (!p.HasTruePosition()) {
            return;
        }
        if (const std::optional<PointCoordinates>& at = p.at) {
            m_placed.push_back({p.fields.number, p.row, p.stationRow, false, *at});
        }
    }

    void CheckAngle(const SurveyPoints::Point& p, int col, Kind kind, const QString& what) {
        const std::optional<double> value = CellValue(p.row, col);
        // Both ends count as in range: 360 passes, and -0.1 or 360.5 fails.
        if (value && *value >= 0 && *value <= 360) {
            return;
        }
        const QString name = CodePage::Decode(p.fields.number);
        const QString of = QStringLiteral("of point ") + name;
        const QString text = CellShown(p.row, col);
        // A cell with no number at all gets a different text from one with a number out of range;
        // only the latter carries the value as a figure.
        if (!value) {
            Add(kind, Severity::Error, {p.row}, name,
                NotANumber(what, text, of) +
                    QStringLiteral(": the point is left out of the GIS and CAD outputs"));
        } else {
            Add(kind, Severity::Error, {p.row}, name,
                QStringLiteral("%1 %2 %3 is outside 0-360").arg(what, text, of),
                {{"value", *value}});
        }
    }

    void CheckDistance(const SurveyPoints::Point& p) {
        const std::optional<double> value = CellValue(p.row, kSlopeCol);
        // The distance must be above zero and not beyond maxDistance plus kSlack; with the default
        // limit, 5000.0000005 passes.
        if (value && *value > 0 && !Beyond(*value, Tol().maxDistance)) {
            return;
        }
        const QString name = CodePage::Decode(p.fields.number);
        const QString of = QStringLiteral("of point ") + name;
        const QString text = CellShown(p.row, kSlopeCol);
        if (!value) {
            Add(Kind::SlopeDistance, Severity::Error, {p.row}, name,
                NotANumber(QStringLiteral("Slope distance"), text, of) +
                    QStringLiteral(": the point is left out of the GIS and CAD outputs"));
        } else if (*value == 0) {
            Add(Kind::SlopeDistance, Severity::Error, {p.row}, name,
                QStringLiteral("Slope distance %1 is zero: the point lies on its station").arg(of),
                {{"value", 0.0}});
        } else if (*value < 0) {
            Add(Kind::SlopeDistance, Severity::Error, {p.row}, name,
                QStringLiteral("Slope distance %1 m %2 is negative").arg(text, of),
                {{"value", *value}});
        } else {
            Add(Kind::SlopeDistance, Severity::Warning, {p.row}, name,
                QStringLiteral("Slope distance %1 m %2 is beyond the limit of %3 m")
                    .arg(text, of, Metres(Tol().maxDistance)),
                {{"value", *value}, {"limit", Tol().maxDistance}});
        }
    }

    // `whose` leads the point's number: "at station ", "of point ".
    void CheckHeight(const SurveyPoints::Point& p, int col, Kind kind, const QString& what,
                     const char* whose) {
        const std::optional<double> value = CellValue(p.row, col);
        // Both bounds are widened by kSlack: with limits of 0 and 5, -0.0000005 and 5.0000009 both
        // pass.
        if (value && *value >= Tol().minHeight - kSlack && !Beyond(*value, Tol().maxHeight)) {
            return;
        }
        const QString name = CodePage::Decode(p.fields.number);
        // `whose` joined to the number gives texts such as "at station ST1" or "of point P5".
        const QString of = QLatin1String(whose) + name;
        const QString text = CellShown(p.row, col);
        if (!value) {
            Add(kind, Severity::Warning, {p.row}, name,
                NotANumber(what, text, of) + QStringLiteral(": taken as 0"));
        } else {
            Add(kind, Severity::Warning, {p.row}, name,
                QStringLiteral("%1 %2 m %3 is outside %4-%5 m")
                    .arg(what, text, of, Metres(Tol().minHeight), Metres(Tol().maxHeight)),
                {{"value", *value}, {"min", Tol().minHeight}, {"max", Tol().maxHeight}});
        }
    }

    void FinishStationsWithoutCoordinates() {
        // One error per station without coordinates. Its rows list the station first, then its
        // measurement rows in walk order, and its figure is their count. With no measurements the
        // text ends after the parenthesis.
        for (const auto& [stationRow, measurementRows] : m_stationsWithout) {
            const QString name = CodePage::Decode(m_stationName[stationRow]);
            QString text =
                QStringLiteral("Station %1 has no coordinates (X, Y or Z is not a number)")
                    .arg(name);
            if (!measurementRows.empty()) {
                text += QStringLiteral(": its %1 left out of the GIS and CAD outputs")
                            .arg(Times(static_cast<int>(measurementRows.size()), "measurement is",
                                       "measurements are"));
            }
            std::vector<int> rows{stationRow};
            rows.insert(rows.end(), measurementRows.begin(), measurementRows.end());
            Add(Kind::StationWithoutCoordinates, Severity::Error, std::move(rows), name,
                std::move(text), {{"measurements", static_cast<double>(measurementRows.size())}});
        }
    }

    void FinishBeforeStation() {
        if (m_beforeStation.empty()) {
            return;
        }
        const int count = static_cast<int>(m_beforeStation.size());
        // All rows before the first station share one finding, which names a point only when there
        // is a single row.
        Add(Kind::BeforeStation, Severity::Error, m_beforeStation,
            count == 1 ? m_firstBeforeStation : QString(),
            QStringLiteral("%1 before the first station: reduced from 0, 0, 0")
                .arg(Times(count, "measurement", "measurements")),
            {{"count", static_cast<double>(count)}});
    }

    std::vector<Figure> Figures(double horizontal, double height) const {
        // The measured distances are rounded to the millimetre; the tolerances are given as set.
        return {{"horizontal", Rounded(horizontal)},
                {"height", Rounded(height)},
                {"horizontal_tolerance", Tol().horizontal},
                {"height_tolerance", Tol().height}};
    }

    // "0.034 m from its given position (tolerance 0.020 m) and 0.005 m from its given height
    // (tolerance 0.030 m)"; `position` may be empty.
    QString Against(double horizontal, double height, const char* position,
                    const char* inHeight) const {
        // An empty `position` adds no space, so Against(h, v, "", "in height") reads "0.050 m
        // (tolerance 0.020 m) and …".
        const QString where =
            *position != 0 ? QStringLiteral(" ") + QLatin1String(position) : QString();
        return QStringLiteral("%1 m%2 (tolerance %3 m) and %4 m %5 (tolerance %6 m)")
            .arg(Metres(horizontal), where, Metres(Tol().horizontal), Metres(height),
                 QLatin1String(inHeight), Metres(Tol().height));
    }

    // Sorted so that the final sort by row lists places the finding at its first row.
    static std::vector<int> RowsOf(const std::vector<const Placed*>& points) {
        std::vector<int> rows;
        rows.reserve(points.size());
        for (const Placed* p : points) {
            rows.push_back(p->row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    void CompareGroup(const std::vector<const Placed*>& given,
                      const std::vector<const Placed*>& measured) {
        // A group always has at least one point; its name comes from a given point when there is
        // one.
        const QString name = CodePage::Decode((given.empty() ? measured : given).front()->number);
        // Given points sharing a number give one of three findings: an error when their spread is
        // beyond tolerance, a note when both spreads are under kSlack, or a note with the spread
        // when it lies within tolerance.
        if (given.size() >= 2) {
            const auto [horizontal, height] = Spread(given);
            const int times = static_cast<int>(given.size());
            if (Beyond(horizontal, Tol().horizontal) || Beyond(height, Tol().height)) {
                Add(Kind::DuplicateNumber, Severity::Error, RowsOf(given), name,
                    QStringLiteral("Point %1 is given for %2 places ").arg(name).arg(times) +
                        Against(horizontal, height, "apart", "in height"),
                    Figures(horizontal, height));
            } else if (horizontal < kSlack && height < kSlack) {
                Add(Kind::DuplicateNumber, Severity::Note, RowsOf(given), name,
                    QStringLiteral("Point %1 is given %2 times at the same place")
                        .arg(name)
                        .arg(times),
                    Figures(horizontal, height));
            } else {
                Add(Kind::DuplicateNumber, Severity::Note, RowsOf(given), name,
                    QStringLiteral("Point %1 is given %2 times, %3 m apart and %4 m in height: "
                                   "within tolerance")
                        .arg(name)
                        .arg(times)
                        .arg(Metres(horizontal), Metres(height)),
                    Figures(horizontal, height));
            }
        }
        if (!given.empty()) {
            // Every measurement is held against the first given point only, even when the given
            // points differ among themselves.
            const Placed& known = *given.front();
            for (const Placed* m : measured) {
                // Measured at (100.034, 200.000, 10.005) against a given (100.000, 200.000,
                // 10.000), the horizontal distance 0.034 is beyond 0.020, so an error results even
                // though the height 0.005 is within 0.030.
                const double horizontal = std::hypot(m->at.x - known.at.x, m->at.y - known.at.y);
                const double height = std::abs(m->at.z - known.at.z);
                if (!Beyond(horizontal, Tol().horizontal) && !Beyond(height, Tol().height)) {
                    continue;
                }
                std::vector<int> rows{m->row, known.row};
                std::sort(rows.begin(), rows.end());
                Add(Kind::KnownPoint, Severity::Error, std::move(rows), name,
                    QStringLiteral("Point %1 measured from station %2 is ")
                            .arg(name, CodePage::Decode(m_stationName[m->stationRow])) +
                        Against(horizontal, height, "from its given position",
                                "from its given height"),
                    Figures(horizontal, height));
            }
            // When a given point exists, repeated measurements of that number are not also
            // compared with each other.
            return;
        }
        // Repeated measurements are compared only when no given point shares their number, and
        // only a spread beyond tolerance is reported.
        if (measured.size() >= 2) {
            const auto [horizontal, height] = Spread(measured);
            if (Beyond(horizontal, Tol().horizontal) || Beyond(height, Tol().height)) {
                Add(Kind::RepeatedMeasurement, Severity::Error, RowsOf(measured), name,
                    QStringLiteral("Point %1 measured %2 times spreads ")
                            .arg(name)
                            .arg(measured.size()) +
                        Against(horizontal, height, "", "in height"),
                    Figures(horizontal, height));
            }
        }
    }

    const GridModel& m_grid;
    Report& m_report;
    // A buffer reused for every cell read.
    QByteArray m_scratch;
    // Compare keeps pointers into this vector, so it must not grow once Walk has finished.
    std::vector<Placed> m_placed;
    // Station numbers by row, as the exports write them.
    std::unordered_map<int, QByteArray> m_stationName;
    // Stations without coordinates, each with the rows measured from it.
    std::vector<std::pair<int, std::vector<int>>> m_stationsWithout;
    // Rows of measurements made before any station, in walk order.
    std::vector<int> m_beforeStation;
    // Used only when exactly one such row exists.
    QString m_firstBeforeStation;
};

}  // namespace

int Report::Count(Severity severity) const {
    // Counts the findings of one severity.
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == severity;
    }));
}

Report Run(const GridModel& grid, const CheckTolerances& tolerances) {
    Report report;
    // The tolerances go into the report first, because the Checker reads them from there.
    report.tolerances = tolerances;
    Checker checker(grid, report);
    checker.Walk();
    checker.Compare();
    // Row lists compare element by element: {3} comes before {3, 7}, which comes before {4}. Equal
    // lists keep the order their findings were added in.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.rows < b.rows; });
    return report;
}

}  // namespace SurveyChecks
