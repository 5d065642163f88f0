#pragma once

#include <QByteArray>
#include <QString>

#include "convert/PointLayout.h"

class GridModel;
class QIODevice;

// The coordinate export: the grid's points (SurveyPoints.h: station, B and A rows as they stand,
// measurements reduced from the latest station) written in one of the layouts. The grid is only
// read.
namespace CoordinateExport {

struct Options {
    PointLayout layout = PointLayout::PtXYZCode;
    QString separator = QStringLiteral(",");
};

struct Result {
    enum class Status { Ok, OpenFailed, WriteFailed };
    Status status = Status::Ok;
    // Records formatted (for a position outside the layout list: counted, none written).
    int records = 0;
    // Why the file could not be created or written (the platform's text).
    QString errorString;

    bool Ok() const { return status == Status::Ok; }
};

// The whole file's bytes: code page, with the given line ends.
QByteArray Format(const GridModel& grid, const Options& options, LineEnds ends = LineEnds::Disk);

// Streams the file to an open device, in pieces, with CR LF line ends.
Result Write(const GridModel& grid, const Options& options, QIODevice& device);

// Creates (or replaces) the file and writes it. A file that cannot be written to the end is
// not left in place of an earlier one (written through a temporary file).
Result WriteFile(const GridModel& grid, const Options& options, const QString& path);

// The message for a failed export: "Open file failed!" when the file could not be created;
// for a write that failed midway, "Write file failed!" with the file and the reason.
QString FailureMessage(const Result& result, const QString& path);

}  // namespace CoordinateExport
