/*
 * Hands the grid's points, then the options' line features, to one GisFileWriter, whose format
 * follows the layout. It counts what went in and what was left out. A write failure ends the run
 * at once, returning the writer's final status.
 */
#include "convert/GisExport.h"

#include "convert/PointCoordinates.h"
#include "convert/SurveyPoints.h"
#include "geo/GisFile.h"
#include "text/CodePage.h"

namespace GisExport {

namespace {

Geo::GisFormat FormatOf(PointLayout layout) {
    switch (layout) {
        case PointLayout::Shapefile:
            return Geo::GisFormat::Shapefile;
        case PointLayout::Kml:
            return Geo::GisFormat::Kml;
        default:
            // Any layout other than Shapefile or Kml is written as a GeoPackage.
            return Geo::GisFormat::GeoPackage;
    }
}

}  // namespace

CoordinateExport::Result WriteFile(const GridModel& grid, const CoordinateExport::Options& options,
                                   const QString& path) {
    CoordinateExport::Result result;
    Geo::GisFileWriter writer(FormatOf(options.layout), options.system);
    result.file = writer.Open(path);
    // If the file cannot be opened, the result carries only that status; no point is walked.
    if (!result.file.Ok()) {
        return result;
    }
    SurveyPoints::Walker points(grid);
    Geo::GisPoint gis;
    while (points.Next()) {
        const SurveyPoints::Point& point = points.Current();
        // A made-up position (from a station or reading that is not a number) is left out
        // like one whose coordinates are not numbers.
        const std::optional<PointCoordinates> at =
            point.HasTruePosition() ? point.at : std::nullopt;
        if (!at) {
            // A left-out row is noted with its row, its point number and whether its position was
            // made up.
            CoordinateExport::NoteLeftOut(result, point.row, point.fields.number, point.madeUp);
            continue;
        }
        gis.name.clear();
        CodePage::AppendUtf8(point.fields.number, gis.name);
        gis.code.clear();
        CodePage::AppendUtf8(point.fields.code, gis.code);
        gis.kind = SurveyPoints::KindName(point.kind);
        // X is north and Y is east, as held in the grid.
        gis.north = at->x;
        gis.east = at->y;
        gis.height = at->z;
        switch (writer.Add(gis)) {
            case Geo::GisFileWriter::Added::Written:
                ++result.records;
                break;
            // A point outside the coordinate system is counted apart from the written records and
            // is also noted as left out.
            case Geo::GisFileWriter::Added::Outside:
                ++result.outsideSystem;
                CoordinateExport::NoteLeftOut(result, point.row, point.fields.number);
                break;
            case Geo::GisFileWriter::Added::Failed:
                // Finish still closes the writer, and its status replaces the file result. The
                // cut-text count is then not read.
                result.file = writer.Finish();
                return result;
        }
    }
    // One GisLine is reused for every line, and its vertex vector is cleared rather than rebuilt.
    Geo::GisLine gisLine;
    for (const CoordinateExport::LineFeature& line : options.lines) {
        gisLine.code = line.code.toStdString();
        gisLine.layer = line.layer.toStdString();
        gisLine.closed = line.closed;
        gisLine.vertices.clear();
        for (const PointCoordinates& at : line.vertices) {
            gisLine.vertices.push_back({at.x, at.y, at.z});
        }
        switch (writer.AddLine(gisLine)) {
            case Geo::GisFileWriter::Added::Written:
                ++result.lines;
                break;
            case Geo::GisFileWriter::Added::Outside:
                // Lines outside the system are only counted; unlike points, they are not noted as
                // left out.
                ++result.linesOutside;
                break;
            case Geo::GisFileWriter::Added::Failed:
                result.file = writer.Finish();
                return result;
        }
    }
    result.file = writer.Finish();
    // CutTexts is read only after a complete run.
    result.cutTexts = writer.CutTexts();
    return result;
}

}  // namespace GisExport
