#include "convert/SurveyPoints.h"

#include <QStringView>

#include <cmath>
#include <cstring>
#include <limits>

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

Walker::Walker(const GridModel& grid, Fields fields)
    : m_grid(grid), m_texts(fields == Fields::Texts) {}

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
    if (m_rowHeld && col >= 1 && static_cast<size_t>(col) <= m_rowCells.size()) {
        return m_rowCells[static_cast<size_t>(col - 1)];
    }
    return m_grid.Cell(row, col).CodePageBytes(m_scratch);
}

void Walker::EncodeTrailing(int row, int col, QByteArray& out) {
    Assign(out, CSpace::TrimTrailing(Bytes(row, col)));
}

double Walker::Number(int row, int col) {
    return CellNumber(Bytes(row, col));
}

double Walker::Number(int row, int col, bool& whole) {
    return CellNumber(Bytes(row, col), whole);
}

// The point number of a row; an empty one is the number of points before it.
void Walker::EncodePointNumber(int row) {
    if (!m_texts) {
        m_point.numberedByCount = CSpace::TrimTrailing(Bytes(row, 2)).isEmpty();
        return;
    }
    EncodeTrailing(row, 2, m_point.fields.number);
    m_point.numberedByCount = m_point.fields.number.isEmpty();
    if (m_point.numberedByCount) {
        m_point.fields.number.setNum(m_point.recordNumber);
    }
}

// Each cell is read once, for its text (at its start trimmed) and its number. Returns what
// CellNumber reads from each, which a station whose texts are not all numbers stands at.
PointCoordinates Walker::TakePosition(int row, int firstCol) {
    QByteArray* const texts[] = {&m_point.fields.x, &m_point.fields.y, &m_point.fields.z};
    double* const numbers[] = {&m_point.numbers.x, &m_point.numbers.y, &m_point.numbers.z};
    double loose[3] = {};
    bool all = true;
    for (int k = 0; k < 3; ++k) {
        const QByteArrayView bytes = Bytes(row, firstCol + k);
        if (m_texts) {
            Assign(*texts[k], CSpace::TrimLeading(bytes));
        }
        bool whole = false;
        loose[k] = CellNumber(bytes, whole);
        *numbers[k] = whole ? loose[k] : std::numeric_limits<double>::quiet_NaN();
        all = all && whole;
    }
    m_point.at = all ? std::optional<PointCoordinates>(m_point.numbers) : std::nullopt;
    return {loose[0], loose[1], loose[2]};
}

// Takes the row's point; false when the row is skipped.
bool Walker::TakeRow(int row) {
    PointFields& fields = m_point.fields;
    // The row's cells in one reading; Bytes takes them from here.
    m_rowHeld = m_grid.CodePageCells(row, 1, m_rowCells);
    const RowKind kind = KindOf(Bytes(row, 1));
    switch (kind) {
        case RowKind::Skip:
            return false;
        case RowKind::Station:
        case RowKind::BPoint: {
            EncodePointNumber(row);
            if (m_texts) {
                EncodeTrailing(row, 3, fields.code);
            }
            const PointCoordinates loose = TakePosition(row, 4);
            if (kind == RowKind::Station) {
                TakeStation(row, loose);
                m_point.kind = Kind::Station;
                m_point.stationRow = row;
            } else {
                m_point.kind = Kind::Backsight;
                m_point.stationRow = -1;
            }
            m_point.madeUp = MadeUp::No;
            break;
        }
        case RowKind::APoint:
            EncodePointNumber(row);
            fields.code.resize(0);
            TakePosition(row, 3);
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

// The station's numbers are kept; every measurement up to the next station is reduced from
// them. Texts that are not all numbers make its points' positions made up.
void Walker::TakeStation(int row, const PointCoordinates& loose) {
    m_stationRow = row;
    m_stationNumeric = m_point.at.has_value();
    m_stationX = loose.x;
    m_stationY = loose.y;
    m_stationZ = loose.z;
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
    const SurveyCalc::SlopeParts parts = SurveyCalc::SplitSlope(slope, zenith);
    // One angle in one variable: sine and cosine come from one sincos call, to the same bits.
    const double bearing = SurveyCalc::DegToRad(direction);
    const double x = (std::cos(bearing) * parts.horizontal) + m_stationX;
    const double y = (std::sin(bearing) * parts.horizontal) + m_stationY;
    const double z = ((m_stationZ + m_instrumentHeight) - targetHeight) + parts.vertical;
    EncodePointNumber(row);
    if (m_texts) {
        EncodeTrailing(row, 3, m_point.fields.code);
        SetFixed3(m_point.fields.x, x);
        SetFixed3(m_point.fields.y, y);
        SetFixed3(m_point.fields.z, z);
    }
    // The texts read back as the values rounded to thousandths; inf and nan read as no number.
    const auto readBack = [](double value) {
        return std::isfinite(value) ? Fixed3Value(value) : std::numeric_limits<double>::quiet_NaN();
    };
    m_point.numbers = {readBack(x), readBack(y), readBack(z)};
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        m_point.at = m_point.numbers;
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
