#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>

#include "convert/PointCoordinates.h"
#include "convert/PointLayout.h"

class GridModel;

// The grid's points as the coordinate export computes them: station (C), B and A rows as they
// stand, and measurement rows (E: zenith angle, direction, target height, slope distance)
// reduced to coordinates from the latest station above them (the origin with zero heights
// before any station). Kind letters are matched exactly, case by case, after leading white
// space; every other row is skipped. Every output of points (the coordinate layouts, DXF, the
// plan and the GIS formats) walks the grid through this one reduction.
namespace SurveyPoints {

enum class Kind { Station, Backsight, Coordinate, Measured };

// Why a measured point's reduced position is made up rather than measured: its station's X, Y
// or Z is not a number, or its own zenith angle, direction or slope distance is not one (either
// reads as 0, so the point lands near the origin or on its station).
enum class MadeUp { No, StationNotANumber, ReadingNotANumber };

struct Point {
    Kind kind = Kind::Coordinate;
    // The grid row the point comes from.
    int row = 0;
    // For a measured point, the row of the station it was reduced from (-1 before any station);
    // a station's own row for a station; -1 for the others.
    int stationRow = -1;
    // The point's position among the points walked so far, from 1.
    int recordNumber = 0;
    // The texts as the coordinate files write them, in code-page bytes: station, B and A rows
    // exactly as held (the point number trimmed at its end, coordinates at their start), a
    // measured point's coordinates as "%.3f". An empty point number is the count of points
    // before it.
    PointFields fields;
    // X, Y and Z as numbers, exactly what NumericCoordinates(fields) gives, but taken from the
    // numbers the walk read or computed: the outputs need not read the texts back.
    std::optional<PointCoordinates> at;
    // X, Y and Z each on its own, NaN where it is not a number (WholeCellNumber): a plan places
    // a point by X and Y whether Z is a number or not. `at` is these when none is NaN.
    PointCoordinates numbers;
    // Whether the point number cell is empty, so that the number is the count of points before.
    bool numberedByCount = false;
    // The coordinate layouts write a made-up position as they always have; every output that
    // needs a true position (GIS, DXF, the plan) leaves the point out.
    MadeUp madeUp = MadeUp::No;

    bool HasTruePosition() const { return madeUp == MadeUp::No; }
};

// "station", "backsight", "coordinate" or "measured".
const char* KindName(Kind kind);

// Walks the grid's rows from the top; the grid is only read and must not change during a walk.
// The point's buffers are reused from one point to the next, so a large grid costs no
// allocation per point.
class Walker {
public:
    // What a walk gives besides the numbers: the texts too, or only the numbers (the point's
    // `fields` stay empty), for a reader that needs no text of every point.
    enum class Fields { Texts, NumbersOnly };

    explicit Walker(const GridModel& grid, Fields fields = Fields::Texts);

    // Moves to the next point; false when no row is left.
    bool Next();
    const Point& Current() const { return m_point; }

private:
    // The cell's code-page bytes, valid until the next call.
    QByteArrayView Bytes(int row, int col);
    void EncodeTrailing(int row, int col, QByteArray& out);
    double Number(int row, int col);
    // The same, and whether the whole cell is one number.
    double Number(int row, int col, bool& whole);
    void EncodePointNumber(int row);
    // The position of a station, B or A row from its X, Y and Z cells (`firstCol` is X's).
    PointCoordinates TakePosition(int row, int firstCol);
    bool TakeRow(int row);
    void TakeStation(int row, const PointCoordinates& loose);
    void Reduce(int row);
    void SetFixed3(QByteArray& field, double value);

    const GridModel& m_grid;
    const bool m_texts;
    int m_nextRow = 1;
    Point m_point;
    QByteArray m_scratch;
    // The current row's cells 1..7 when it holds code-page bytes (nearly every row does).
    std::array<QByteArrayView, 7> m_rowCells;
    bool m_rowHeld = false;
    RecordBuffer m_number;
    int m_stationRow = -1;
    // Before any station the origin stands in, as the coordinate export has always done.
    bool m_stationNumeric = true;
    double m_stationX = 0;
    double m_stationY = 0;
    double m_stationZ = 0;
    double m_instrumentHeight = 0;
};

}  // namespace SurveyPoints
