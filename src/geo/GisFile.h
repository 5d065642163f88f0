#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "files/FileResult.h"
#include "geo/CoordinateSystem.h"

class TemporaryFolder;
class GDALDataset;
class OGRFeature;
class OGRLayer;
class OGRSpatialReference;

// The files GIS programs open, written by GDAL: a GeoPackage, a Shapefile (its .shp, .shx,
// .dbf, .prj and .cpg) or KML. Each holds one layer of points with the fields name, code, kind,
// x (north), y (east) and z; line work goes to a second layer (a Shapefile set holds one
// geometry, so there a second set NAME_lines.shp beside it). GeoPackage and Shapefile keep the
// project's coordinates in its system (a GeoPackage of the local grid says "Undefined Cartesian
// SRS"; a Shapefile has no .prj); KML holds WGS 84 longitude and latitude, so it needs a system.
//
// The file is made in a temporary folder beside the target and takes the target's name only when
// GDAL has written and closed it: a failure never leaves half a file under that name.
namespace Geo {

enum class GisFormat { GeoPackage, Shapefile, Kml };

// "GeoPackage", "Shapefile", "KML".
const char* FormatName(GisFormat format);

// Why GeoJSON or KML (`formatName`) cannot be written for the local grid, and what to do.
QString LocalGridRefusal(const char* formatName);

// A Shapefile's name ends in .shp: the path with it added when it does not; others as given.
QString GisTargetPath(GisFormat format, const QString& path);

// The most bytes a Shapefile field keeps of a text.
inline constexpr int kShapefileTextBytes = 254;

// One point: texts in UTF-8, X north, Y east, Z the height.
struct GisPoint {
    std::string name;
    std::string code;
    const char* kind = "";
    double north = 0;
    double east = 0;
    double height = 0;
};

// One line of the line work: texts in UTF-8, vertices in order (a closed line is written as a
// polygon, its ring back to the first vertex; in a Shapefile as a line back to its first vertex).
struct GisLine {
    struct Vertex {
        double north = 0;
        double east = 0;
        double height = 0;
    };
    std::string code;
    std::string layer;
    bool closed = false;
    std::vector<Vertex> vertices;
};

class GisFileWriter {
public:
    GisFileWriter(GisFormat format, const CoordinateSystem& system);
    ~GisFileWriter();
    GisFileWriter(const GisFileWriter&) = delete;
    GisFileWriter& operator=(const GisFileWriter&) = delete;

    // Starts the file for `path` (see GisTargetPath). Refused for KML and the local grid;
    // OpenFailed with GDAL's or the system's reason when it cannot be made.
    FileResult Open(const QString& path);

    enum class Added { Written, Outside, Failed };
    // Outside: the point has no place in WGS 84 (KML only), nothing written for it. Failed:
    // GDAL refused it; Finish gives the reason.
    Added Add(const GisPoint& point);

    // A line, after all the points: the first one makes a second layer "lines" (fields code and
    // layer; line strings and polygons) in the points' spatial reference; for a Shapefile a set
    // of its own, NAME_lines.shp, of line strings (see LinesPath). Outside: a vertex has no
    // place in WGS 84 (KML), the line is not written.
    Added AddLine(const GisLine& line);

    // Closes the file and puts it under the target name; after a failure (here or in Add) the
    // target keeps what it held and the temporary folder is removed.
    FileResult Finish();

    // Points and lines whose texts were cut to the format's limit (Shapefile: 254 bytes).
    int CutTexts() const { return m_cutTexts; }

    // Where a Shapefile's line work goes: NAME_lines.shp beside NAME.shp (empty for the other
    // formats). A set written without lines removes an earlier one, so the two always match.
    static QString LinesPath(GisFormat format, const QString& target);

private:
    FileResult Failed(FileResult::Status status, const QString& reason);
    bool CreateLayer();
    bool CreateLinesLayer();
    bool SpatialReference(OGRSpatialReference& srs, bool& withSrs) const;
    bool MoveIntoPlace(QString& reason);

    const GisFormat m_format;
    const CoordinateSystem m_system;
    QString m_target;
    std::unique_ptr<TemporaryFolder> m_staging;
    FilePath m_staged;
    GDALDataset* m_dataset = nullptr;
    OGRLayer* m_layer = nullptr;
    OGRFeature* m_feature = nullptr;
    OGRLayer* m_lines = nullptr;
    GDALDataset* m_linesDataset =
        nullptr;  // a Shapefile's line set; else the lines are in m_dataset
    // The fields' places in the layer (KML keeps "name" as the placemark's name, not a field).
    int m_fields[6] = {};
    struct Transform;
    std::unique_ptr<Transform> m_transform;
    QString m_failure;
    int m_cutTexts = 0;
};

}  // namespace Geo
