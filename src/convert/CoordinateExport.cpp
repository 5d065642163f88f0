#include "convert/CoordinateExport.h"

#include <QIODevice>
#include <functional>

#include "convert/Dxf.h"
#include "convert/SurveyPoints.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"
#include "text/TextFile.h"

namespace CoordinateExport {

namespace {

// Pieces of this size go to the file: large enough for few writes, small enough that a big grid
// never sits in memory twice.
constexpr qsizetype kChunkBytes = 256 * 1024;

// The walk over the grid's points, handing each finished piece of the file to `sink`. Stops at
// the first piece the sink refuses.
class Walk {
public:
    Walk(const GridModel& grid, const Options& options, LineEnds ends,
         std::function<bool(QByteArrayView)> sink)
        : m_points(grid),
          m_layout(options.layout),
          m_separator(CodePage::Encode(options.separator)),
          m_ends(ends),
          m_sink(std::move(sink)) {}

    bool Run() {
        m_out.reserve(kChunkBytes + 4096);
        if (m_layout == PointLayout::Dxf) {
            Dxf::AppendHeader(m_out, m_ends);
        }
        while (m_points.Next()) {
            const SurveyPoints::Point& point = m_points.Current();
            m_records = point.recordNumber;
            AppendPointRecord(m_out, point.fields, m_layout, m_separator, m_records, m_ends);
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
    bool Flush() {
        if (m_out.empty()) {
            return true;
        }
        const bool ok = m_sink(QByteArrayView(m_out.data(), static_cast<qsizetype>(m_out.size())));
        m_out.clear();  // keeps the capacity for the next piece
        return ok;
    }

    SurveyPoints::Walker m_points;
    const PointLayout m_layout;
    const QByteArray m_separator;
    const LineEnds m_ends;
    const std::function<bool(QByteArrayView)> m_sink;
    RecordBuffer m_out;
    int m_records = 0;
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
