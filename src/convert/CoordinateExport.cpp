#include "convert/CoordinateExport.h"

#include <QIODevice>
#include <QStringView>

#include <cmath>
#include <functional>

#include "convert/CSurveyCalc.h"
#include "convert/Dxf.h"
#include "text/CodePage.h"
#include "text/TextFile.h"
#include "transfer/GridModel.h"

namespace CoordinateExport {

namespace {

// Pieces of this size go to the file: large enough for few writes, small enough that a big grid
// never sits in memory twice.
constexpr qsizetype kChunkBytes = 256 * 1024;

// What the C library's isspace() calls white space.
bool IsWhite(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

QStringView TrimLeading(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsWhite(text[i])) {
        ++i;
    }
    return text.sliced(i);
}

QStringView TrimTrailing(QStringView text) {
    qsizetype n = text.size();
    while (n > 0 && IsWhite(text[n - 1])) {
        --n;
    }
    return text.first(n);
}

enum class RowKind { Skip, Station, BPoint, APoint, Measurement };

RowKind KindOf(QStringView cell) {
    const QStringView kind = TrimLeading(cell);
    if (kind.size() != 1) {
        return RowKind::Skip;  // a letter followed by anything, a space included, is no kind
    }
    switch (kind[0].unicode()) {
        case u'C':
        case u'c':
            return RowKind::Station;
        case u'B':
        case u'b':
            return RowKind::BPoint;
        case u'A':
        case u'a':
            return RowKind::APoint;
        case u'E':
        case u'e':
            return RowKind::Measurement;
        default:
            return RowKind::Skip;
    }
}

QByteArray Fixed3(double value) {
    QByteArray text;
    AppendFixed3(text, value);
    return text;
}

// The walk over the grid, handing each finished piece of the file to `sink`. Stops at the first
// piece the sink refuses.
class Walk {
public:
    Walk(const GridModel& grid, const Options& options, LineEnds ends,
         std::function<bool(QByteArrayView)> sink)
        : m_grid(grid),
          m_layout(options.layout),
          m_separator(CodePage::Encode(options.separator)),
          m_ends(ends),
          m_sink(std::move(sink)) {}

    bool Run() {
        m_out.reserve(kChunkBytes + 4096);
        if (m_layout == PointLayout::Dxf) {
            Dxf::AppendHeader(m_out, m_ends);
        }
        const int rows = m_grid.Rows();
        for (int row = 1; row < rows; ++row) {
            if (!ExportRow(row)) {
                continue;
            }
            if (m_out.size() >= kChunkBytes && !Flush()) {
                return false;
            }
        }
        if (m_layout == PointLayout::Dxf) {
            Dxf::AppendTrailer(m_out, m_ends);
        }
        return Flush();
    }

    int Records() const { return m_records; }

private:
    QByteArray Cell(int row, int col) const {
        return CodePage::Encode(m_grid.TextMatrix(row, col));
    }
    QByteArray CellLeading(int row, int col) const {
        return CodePage::Encode(TrimLeading(m_grid.TextMatrix(row, col)));
    }
    QByteArray CellTrailing(int row, int col) const {
        return CodePage::Encode(TrimTrailing(m_grid.TextMatrix(row, col)));
    }
    // The point number of a row; an empty one is the number of records written before it.
    QByteArray PointNumber(int row) const {
        QByteArray number = CellTrailing(row, 2);
        return number.isEmpty() ? QByteArray::number(m_records) : number;
    }

    // Formats the row's record; false when the row is skipped.
    bool ExportRow(int row) {
        const QString kindCell = m_grid.TextMatrix(row, 1);
        const RowKind kind = KindOf(kindCell);
        PointFields point;
        switch (kind) {
            case RowKind::Skip:
                return false;
            case RowKind::Station:
            case RowKind::BPoint:
                point = {PointNumber(row), CellTrailing(row, 3), CellLeading(row, 4),
                         CellLeading(row, 5), CellLeading(row, 6)};
                if (kind == RowKind::Station) {
                    TakeStation(point, Cell(row, 7));
                }
                break;
            case RowKind::APoint:
                point = {PointNumber(row), QByteArray(), CellLeading(row, 3), CellLeading(row, 4),
                         CellLeading(row, 5)};
                break;
            case RowKind::Measurement:
                point = Reduce(row);
                break;
        }
        // Counts beyond 32767 stay correct: the record number is a full int.
        ++m_records;
        AppendPointRecord(m_out, point, m_layout, m_separator, m_records, m_ends);
        return true;
    }

    // The station's texts are read as numbers once here; every measurement up to the next
    // station would read the same numbers from them.
    void TakeStation(const PointFields& station, const QByteArray& instrumentHeight) {
        m_stationX = CellNumber(station.x);
        m_stationY = CellNumber(station.y);
        m_stationZ = CellNumber(station.z);
        m_instrumentHeight = CellNumber(instrumentHeight);
    }

    // A measurement from the current station (the origin with zero heights before any station),
    // in this order of operations so the results match earlier exports to the last bit.
    PointFields Reduce(int row) const {
        const CSurveyCalc calc;
        const double zenith = CellNumber(Cell(row, 4));
        const double direction = CellNumber(Cell(row, 5));
        const double targetHeight = CellNumber(Cell(row, 6));
        const double slope = CellNumber(Cell(row, 7));
        const double horizontal = calc.HorizontalPart(slope, zenith);
        const double x = (std::cos(calc.DegToRad(direction)) * horizontal) + m_stationX;
        const double y = (std::sin(calc.DegToRad(direction)) * horizontal) + m_stationY;
        const double z =
            ((m_stationZ + m_instrumentHeight) - targetHeight) + calc.VerticalPart(slope, zenith);
        return {PointNumber(row), CellTrailing(row, 3), Fixed3(x), Fixed3(y), Fixed3(z)};
    }

    bool Flush() {
        if (m_out.isEmpty()) {
            return true;
        }
        const bool ok = m_sink(m_out);
        m_out.clear();  // keeps the capacity for the next piece
        return ok;
    }

    const GridModel& m_grid;
    const PointLayout m_layout;
    const QByteArray m_separator;
    const LineEnds m_ends;
    const std::function<bool(QByteArrayView)> m_sink;
    QByteArray m_out;
    int m_records = 0;
    double m_stationX = 0;
    double m_stationY = 0;
    double m_stationZ = 0;
    double m_instrumentHeight = 0;
};

}  // namespace

QByteArray Format(const GridModel& grid, const Options& options, LineEnds ends) {
    QByteArray file;
    Walk walk(grid, options, ends, [&file](QByteArrayView piece) {
        file.append(piece);
        return true;
    });
    walk.Run();
    return file;
}

Result Write(const GridModel& grid, const Options& options, QIODevice& device) {
    Walk walk(grid, options, LineEnds::Disk, [&device](QByteArrayView piece) {
        return device.write(piece.data(), piece.size()) == piece.size();
    });
    Result result;
    if (!walk.Run()) {
        result.status = Result::Status::WriteFailed;
        result.errorString = device.errorString();
    }
    result.records = walk.Records();
    return result;
}

Result WriteFile(const GridModel& grid, const Options& options, const QString& path) {
    Result result;
    OutputFile file(path);
    if (!file.Open()) {
        result.status = Result::Status::OpenFailed;
        result.errorString = file.ErrorString();
        return result;
    }
    Walk walk(grid, options, LineEnds::Disk,
              [&file](QByteArrayView piece) { return file.Write(piece); });
    const bool written = walk.Run();
    result.records = walk.Records();
    if (!written) {
        // Taken before Commit, which drops the temporary file and replaces the reason.
        result.status = Result::Status::WriteFailed;
        result.errorString = file.ErrorString();
        file.Commit();
        return result;
    }
    // Commit reports what only shows when the last bytes reach the disk (a full disk).
    if (!file.Commit()) {
        result.status = Result::Status::WriteFailed;
        result.errorString = file.ErrorString();
    }
    return result;
}

}  // namespace CoordinateExport
