#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "checks/CheckTolerances.h"

class GridModel;

// The survey checks: whether a day's data holds together before it leaves the office. They walk
// the grid exactly as the exports do (SurveyPoints: same reduction, same point numbers) and find
// repeated point numbers at different places, measurements before any station, measured known
// points and repeated measurements that do not agree, readings that cannot be right, stations
// without coordinates and points the GIS and CAD outputs leave out. The grid is only read.
namespace SurveyChecks {

enum class Severity { Error, Warning, Note };

enum class Kind {
    DuplicateNumber,            // one point number given for two places (or repeated: a note)
    BeforeStation,              // measurements before the first station, reduced from 0, 0, 0
    KnownPoint,                 // a measurement of a point with given coordinates that is off
    RepeatedMeasurement,        // one point measured more than once, positions spread
    ZenithAngle,                // not a number or outside 0-360
    Direction,                  // not a number or outside 0-360
    SlopeDistance,              // not a number, zero, negative or beyond the limit
    InstrumentHeight,           // not a number or outside the height range
    TargetHeight,               // not a number or outside the height range
    StationWithoutCoordinates,  // X, Y or Z not a number: its measurements have no position
    LeftOut,                    // a B or A point whose X, Y or Z is not a number
};

// A figure of a finding: what it is ("horizontal", "tolerance"...) and its value, metres or
// degrees as the kind goes, or a count.
using Figure = std::pair<const char*, double>;

struct Finding {
    Kind kind = Kind::LeftOut;
    Severity severity = Severity::Error;
    // The grid rows it concerns, ascending; the first is where it starts.
    std::vector<int> rows;
    // The point number as the exports write it; empty when the finding is about several.
    QString point;
    // What it says, in the program's words with the figures in it.
    QString text;
    std::vector<Figure> figures;
};

// What the data holds, for the report.
struct Summary {
    int stations = 0;
    int givenPoints = 0;  // B and A rows
    int measurements = 0;
    int points = 0;  // everything the exports walk
};

struct Report {
    CheckTolerances tolerances;
    Summary summary;
    // In the order of their first row.
    std::vector<Finding> findings;

    int Count(Severity severity) const;
    // Errors and warnings: the findings someone should look at.
    int NeedingALook() const { return Count(Severity::Error) + Count(Severity::Warning); }
};

Report Run(const GridModel& grid, const CheckTolerances& tolerances);

// "error", "warning", "note".
const char* SeverityName(Severity severity);
// "duplicate-number", "before-station", ... as the JSON output names them.
const char* KindName(Kind kind);
// "3", "3, 4", "2-5, 9": rows in ascending order, runs of three or more joined.
QString RowsText(const std::vector<int>& rows);
// "All checks passed" or "3 checks need a look" (notes need none).
QString StatusText(const Report& report);
// The findings as a JSON array of objects: kind, severity, rows, point, text, figures.
QByteArray ToJson(const Report& report);

}  // namespace SurveyChecks
