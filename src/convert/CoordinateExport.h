#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

#include "convert/PointCoordinates.h"
#include "convert/PointLayout.h"
#include "convert/SurveyPoints.h"
#include "files/FileResult.h"
#include "geo/CoordinateSystem.h"
#include "geo/Wgs84Transform.h"

class GridModel;
class QIODevice;

// The coordinate export: the grid's points (SurveyPoints.h: station, B and A rows as they stand,
// measurements reduced from the latest station) written in one of the layouts, as DXF, or as
// GeoJSON, LandXML or CSV for other programs, or as a GeoPackage, Shapefile or KML through GDAL.
// The grid is only read. The coordinate layouts write every point; the others leave out a point
// whose X, Y or Z is not a number, or whose position is made up (a measurement from a station
// without coordinates, or with an angle or distance that is not a number), and say so in the
// result. GeoJSON and KML hold WGS 84 longitude and latitude: they need the project's coordinate
// system and are refused (nothing written) for the local grid.
namespace CoordinateExport {

// A line of the survey's line work as the GIS outputs write it; the callers that know the code
// table fill these (this layer knows no codes).
struct LineFeature {
    QString code;   // the line's own code ("FENCE2")
    QString layer;  // its code's layer
    bool closed = false;
    std::vector<PointCoordinates> vertices;  // north, east, height, in order
};

// A line gathered during the GeoJSON export's walk: its vertices are the collector's (Vertex),
// placed in WGS 84 as the export placed the points.
struct CollectedLine {
    QString code;   // the line's own code ("FENCE2")
    QString layer;  // its code's layer
    bool closed = false;
    std::vector<int> vertices;  // in order
};

// Gathers the line work from the points as the GeoJSON export walks them, so that one walk over
// the grid gives both and each point is placed in WGS 84 once; the callers that know the code
// table implement it.
class LineCollector {
public:
    virtual ~LineCollector() = default;
    // Every point of the walk, in order, whatever the export does with it, and where the export
    // placed it: none when the point has no true position or PROJ could not place it.
    virtual void Take(const SurveyPoints::Point& point, const Geo::LonLat* placed) = 0;
    // The lines, once every point was taken.
    virtual std::vector<CollectedLine> TakeLines() = 0;
    // A vertex of the lines; its longitude is NaN where PROJ could not place the point.
    virtual const Geo::LonLat& Vertex(int vertex) const = 0;
};

struct Options {
    PointLayout layout = PointLayout::PtXYZCode;
    QString separator = QStringLiteral(",");  // the coordinate layouts only
    // The date and time a LandXML file states; the current time when not valid.
    QDateTime written{};
    // The system X and Y are in: GeoJSON and KML are transformed from it, GeoPackage, Shapefile
    // and LandXML name it.
    Geo::CoordinateSystem system{};
    // The line work, written after the points by GeoJSON, GeoPackage and KML; none by default.
    std::vector<LineFeature> lines{};
    // For GeoJSON, in place of `lines`: the line work gathered during the export's own walk.
    LineCollector* lineCollector = nullptr;
};

// A point an output left out: its grid row and point number (code-page bytes).
struct LeftOutPoint {
    int row = 0;
    QByteArray number;
    // Why a measured point's position is made up; MadeUp::No for a point whose own X, Y or Z is
    // not a number.
    SurveyPoints::MadeUp madeUp = SurveyPoints::MadeUp::No;
};

struct Result {
    // How writing the file went; its message is FileMessages::For(file).
    FileResult file;
    // Points written (for a position outside the layout list: counted, none written).
    int records = 0;
    // Points left out because X, Y or Z is not a number, and the first few of them.
    int leftOut = 0;
    QList<LeftOutPoint> firstLeftOut;
    // Of those, the points PROJ could not place in WGS 84 (GeoJSON, KML).
    int outsideSystem = 0;
    // Points whose name or code was cut to the format's limit (Shapefile).
    int cutTexts = 0;
    // Lines written, and lines left out because PROJ could not place a vertex in WGS 84.
    int lines = 0;
    int linesOutside = 0;

    bool Ok() const { return file.Ok(); }
};

// Counts a point left out of `result`, naming it (and why its position is made up, where it
// is) when it is among the first few.
void NoteLeftOut(Result& result, int row, const QByteArray& number,
                 SurveyPoints::MadeUp madeUp = SurveyPoints::MadeUp::No);

// The whole file's bytes: code page, with the given line ends. Empty for the GIS files (they
// are written only to files) and for an output the local grid cannot have.
QByteArray Format(const GridModel& grid, const Options& options, LineEnds ends = LineEnds::Disk);

// Streams the file to an open device, in pieces, with CR LF line ends. The GIS files and an
// output the local grid cannot have are Refused, nothing written.
Result Write(const GridModel& grid, const Options& options, QIODevice& device);

// Creates (or replaces) the file and writes it. A file that cannot be written to the end is
// not left in place of an earlier one (written through a temporary file).
Result WriteFile(const GridModel& grid, const Options& options, const QString& path);

// How many points were written and how many left out and why, and the lines left out with them,
// for an export that left any out; an empty text when none was.
QString LeftOutMessage(const Result& result);

// How many points had a name or code cut to the format's limit; empty when none had.
QString CutTextsMessage(const Result& result);

// Where a Shapefile's line work went (its own set beside the points'); empty for the other
// layouts and when there was none.
QString LinesFileMessage(const Result& result, PointLayout layout);

}  // namespace CoordinateExport
