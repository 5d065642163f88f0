#include "convert/CoordinateExport.h"

#include <QIODevice>
#include <QStringView>

#include <cmath>
#include <cstring>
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

// The walk over the grid, handing each finished piece of the file to `sink`. Stops at the first
// piece the sink refuses. The point's fields are encoded into the same buffers row after row,
// so a large grid costs no allocation per cell.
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
            if (static_cast<qsizetype>(m_out.size()) >= kChunkBytes && !Flush()) {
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
    void Encode(int row, int col, QByteArray& out) const {
        CodePage::EncodeInto(m_grid.CellText(row, col), out);
    }
    void EncodeLeading(int row, int col, QByteArray& out) const {
        CodePage::EncodeInto(TrimLeading(m_grid.CellText(row, col)), out);
    }
    void EncodeTrailing(int row, int col, QByteArray& out) const {
        CodePage::EncodeInto(TrimTrailing(m_grid.CellText(row, col)), out);
    }
    double Number(int row, int col) {
        Encode(row, col, m_scratch);
        return CellNumber(m_scratch);
    }
    // The point number of a row; an empty one is the number of records written before it.
    void EncodePointNumber(int row) {
        EncodeTrailing(row, 2, m_point.number);
        if (m_point.number.isEmpty()) {
            m_point.number.setNum(m_records);
        }
    }

    // Formats the row's record; false when the row is skipped.
    bool ExportRow(int row) {
        const RowKind kind = KindOf(m_grid.CellText(row, 1));
        switch (kind) {
            case RowKind::Skip:
                return false;
            case RowKind::Station:
            case RowKind::BPoint:
                EncodePointNumber(row);
                EncodeTrailing(row, 3, m_point.code);
                EncodeLeading(row, 4, m_point.x);
                EncodeLeading(row, 5, m_point.y);
                EncodeLeading(row, 6, m_point.z);
                if (kind == RowKind::Station) {
                    TakeStation(row);
                }
                break;
            case RowKind::APoint:
                EncodePointNumber(row);
                m_point.code.resize(0);
                EncodeLeading(row, 3, m_point.x);
                EncodeLeading(row, 4, m_point.y);
                EncodeLeading(row, 5, m_point.z);
                break;
            case RowKind::Measurement:
                Reduce(row);
                break;
        }
        // Counts beyond 32767 stay correct: the record number is a full int.
        ++m_records;
        AppendPointRecord(m_out, m_point, m_layout, m_separator, m_records, m_ends);
        return true;
    }

    // The station's texts are read as numbers once here; every measurement up to the next
    // station would read the same numbers from them.
    void TakeStation(int row) {
        m_stationX = CellNumber(m_point.x);
        m_stationY = CellNumber(m_point.y);
        m_stationZ = CellNumber(m_point.z);
        m_instrumentHeight = Number(row, 7);
    }

    // A measurement from the current station (the origin with zero heights before any station),
    // in this order of operations so the results match earlier exports to the last bit.
    void Reduce(int row) {
        const CSurveyCalc calc;
        const double zenith = Number(row, 4);
        const double direction = Number(row, 5);
        const double targetHeight = Number(row, 6);
        const double slope = Number(row, 7);
        const double horizontal = calc.HorizontalPart(slope, zenith);
        const double x = (std::cos(calc.DegToRad(direction)) * horizontal) + m_stationX;
        const double y = (std::sin(calc.DegToRad(direction)) * horizontal) + m_stationY;
        const double z =
            ((m_stationZ + m_instrumentHeight) - targetHeight) + calc.VerticalPart(slope, zenith);
        EncodePointNumber(row);
        EncodeTrailing(row, 3, m_point.code);
        SetFixed3(m_point.x, x);
        SetFixed3(m_point.y, y);
        SetFixed3(m_point.z, z);
    }

    void SetFixed3(QByteArray& field, double value) {
        m_number.clear();
        AppendFixed3(m_number, value);
        field.resize(static_cast<qsizetype>(m_number.size()));
        std::memcpy(field.data(), m_number.data(), m_number.size());
    }

    bool Flush() {
        if (m_out.empty()) {
            return true;
        }
        const bool ok = m_sink(QByteArrayView(m_out.data(), static_cast<qsizetype>(m_out.size())));
        m_out.clear();  // keeps the capacity for the next piece
        return ok;
    }

    const GridModel& m_grid;
    const PointLayout m_layout;
    const QByteArray m_separator;
    const LineEnds m_ends;
    const std::function<bool(QByteArrayView)> m_sink;
    RecordBuffer m_out;
    PointFields m_point;
    QByteArray m_scratch;
    RecordBuffer m_number;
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

QString FailureMessage(const Result& result, const QString& path) {
    switch (result.status) {
        case Result::Status::Ok:
            break;
        case Result::Status::OpenFailed:
            return QStringLiteral("Open file failed!");
        case Result::Status::WriteFailed:
            return QStringLiteral("Write file failed!\n%1\n%2").arg(path, result.errorString);
    }
    return {};
}

}  // namespace CoordinateExport
