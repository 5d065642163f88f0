#include "convert/SurveyPoints.h"

#include <QStringView>

#include <cmath>
#include <cstring>

#include "convert/SurveyCalc.h"
#include "grid/GridModel.h"
#include "text/CSpace.h"
#include "text/CodePage.h"

namespace SurveyPoints {

namespace {

enum class RowKind { Skip, Station, BPoint, APoint, Measurement };

RowKind KindOf(QByteArrayView cell) {
    const QByteArrayView kind = CSpace::TrimLeading(cell);
    if (kind.size() != 1) {
        return RowKind::Skip;  // a letter followed by anything, a space included, is no kind
    }
    switch (kind[0]) {
        case 'C':
        case 'c':
            return RowKind::Station;
        case 'B':
        case 'b':
            return RowKind::BPoint;
        case 'A':
        case 'a':
            return RowKind::APoint;
        case 'E':
        case 'e':
            return RowKind::Measurement;
        default:
            return RowKind::Skip;
    }
}

}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Station:
            return "station";
        case Kind::Backsight:
            return "backsight";
        case Kind::Coordinate:
            return "coordinate";
        case Kind::Measured:
            return "measured";
    }
    return "";
}

Walker::Walker(const GridModel& grid) : m_grid(grid) {}

bool Walker::Next() {
    const int rows = m_grid.Rows();
    while (m_nextRow < rows) {
        const int row = m_nextRow++;
        if (TakeRow(row)) {
            // Counts beyond 32767 stay correct: the record number is a full int.
            ++m_point.recordNumber;
            return true;
        }
    }
    return false;
}

namespace {

void Assign(QByteArray& out, QByteArrayView bytes) {
    out.resize(bytes.size());
    // An empty view may have no data at all, and memcpy wants a real pointer even for 0 bytes.
    if (!bytes.isEmpty()) {
        std::memcpy(out.data(), bytes.data(), static_cast<size_t>(bytes.size()));
    }
}

}  // namespace

QByteArrayView Walker::Bytes(int row, int col) {
    return m_grid.Cell(row, col).CodePageBytes(m_scratch);
}

void Walker::EncodeLeading(int row, int col, QByteArray& out) {
    Assign(out, CSpace::TrimLeading(Bytes(row, col)));
}

void Walker::EncodeTrailing(int row, int col, QByteArray& out) {
    Assign(out, CSpace::TrimTrailing(Bytes(row, col)));
}

double Walker::Number(int row, int col) {
    return CellNumber(Bytes(row, col));
}

// The point number of a row; an empty one is the number of points before it.
double Walker::Number(int row, int col, bool& whole) {
    const QByteArrayView bytes = Bytes(row, col);
    // A whole number reads as CellNumber reads it: one reading of the cell for nearly every row.
    if (const std::optional<double> value = WholeCellNumber(bytes)) {
        whole = true;
        return *value;
    }
    whole = false;
    return CellNumber(bytes);
}

void Walker::EncodePointNumber(int row) {
    EncodeTrailing(row, 2, m_point.fields.number);
    if (m_point.fields.number.isEmpty()) {
        m_point.fields.number.setNum(m_point.recordNumber);
    }
}

// Takes the row's point; false when the row is skipped.
bool Walker::TakeRow(int row) {
    PointFields& fields = m_point.fields;
    const RowKind kind = KindOf(Bytes(row, 1));
    switch (kind) {
        case RowKind::Skip:
            return false;
        case RowKind::Station:
        case RowKind::BPoint:
            EncodePointNumber(row);
            EncodeTrailing(row, 3, fields.code);
            EncodeLeading(row, 4, fields.x);
            EncodeLeading(row, 5, fields.y);
            EncodeLeading(row, 6, fields.z);
            if (kind == RowKind::Station) {
                TakeStation(row);
                m_point.at = m_stationNumeric ? std::optional<PointCoordinates>(PointCoordinates{
                                                    m_stationX, m_stationY, m_stationZ})
                                              : std::nullopt;
                m_point.kind = Kind::Station;
                m_point.stationRow = row;
            } else {
                m_point.kind = Kind::Backsight;
                m_point.stationRow = -1;
                m_point.at = NumericCoordinates(fields);
            }
            m_point.madeUp = MadeUp::No;
            break;
        case RowKind::APoint:
            EncodePointNumber(row);
            fields.code.resize(0);
            EncodeLeading(row, 3, fields.x);
            EncodeLeading(row, 4, fields.y);
            EncodeLeading(row, 5, fields.z);
            m_point.at = NumericCoordinates(fields);
            m_point.kind = Kind::Coordinate;
            m_point.stationRow = -1;
            m_point.madeUp = MadeUp::No;
            break;
        case RowKind::Measurement:
            Reduce(row);
            m_point.kind = Kind::Measured;
            m_point.stationRow = m_stationRow;
            break;
    }
    m_point.row = row;
    return true;
}

// The station's texts are read as numbers once here; every measurement up to the next station
// would read the same numbers from them.
void Walker::TakeStation(int row) {
    m_stationRow = row;
    // A whole number reads as CellNumber reads it; only a text that is not one needs CellNumber.
    const auto read = [](const QByteArray& text, bool& numeric) {
        if (const std::optional<double> whole = WholeCellNumber(text)) {
            return *whole;
        }
        numeric = false;
        return CellNumber(text);
    };
    m_stationNumeric = true;
    m_stationX = read(m_point.fields.x, m_stationNumeric);
    m_stationY = read(m_point.fields.y, m_stationNumeric);
    m_stationZ = read(m_point.fields.z, m_stationNumeric);
    m_instrumentHeight = Number(row, 7);
}

// A measurement from the current station, in this order of operations so the results match
// earlier exports to the last bit.
void Walker::Reduce(int row) {
    bool zenithWhole = false;
    bool directionWhole = false;
    bool slopeWhole = false;
    const double zenith = Number(row, 4, zenithWhole);
    const double direction = Number(row, 5, directionWhole);
    const double targetHeight = Number(row, 6);
    const double slope = Number(row, 7, slopeWhole);
    const double horizontal = SurveyCalc::HorizontalPart(slope, zenith);
    const double x = (std::cos(SurveyCalc::DegToRad(direction)) * horizontal) + m_stationX;
    const double y = (std::sin(SurveyCalc::DegToRad(direction)) * horizontal) + m_stationY;
    const double z = ((m_stationZ + m_instrumentHeight) - targetHeight) +
                     SurveyCalc::VerticalPart(slope, zenith);
    EncodePointNumber(row);
    EncodeTrailing(row, 3, m_point.fields.code);
    SetFixed3(m_point.fields.x, x);
    SetFixed3(m_point.fields.y, y);
    SetFixed3(m_point.fields.z, z);
    // The texts read back as the values rounded to thousandths; inf and nan read as no number.
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        m_point.at = PointCoordinates{Fixed3Value(x), Fixed3Value(y), Fixed3Value(z)};
    } else {
        m_point.at.reset();
    }
    if (!m_stationNumeric) {
        m_point.madeUp = MadeUp::StationNotANumber;
    } else if (!zenithWhole || !directionWhole || !slopeWhole) {
        m_point.madeUp = MadeUp::ReadingNotANumber;
    } else {
        m_point.madeUp = MadeUp::No;
    }
}

void Walker::SetFixed3(QByteArray& field, double value) {
    m_number.clear();
    AppendFixed3(m_number, value);
    field.resize(static_cast<qsizetype>(m_number.size()));
    std::memcpy(field.data(), m_number.data(), m_number.size());
}

}  // namespace SurveyPoints
