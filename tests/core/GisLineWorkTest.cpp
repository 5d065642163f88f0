// The line work in the GIS outputs: a coded survey (a fence, a building drawn clockwise) written
// as GeoJSON, parsed back with Qt, and as GeoPackage, KML and Shapefile, read back with GDAL.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "codes/CodeTableFile.h"
#include "codes/GisLines.h"
#include "convert/CoordinateExport.h"
#include "convert/GeoJson.h"
#include "geo/Wgs84Transform.h"
#include "grid/GridModel.h"
#include "support/GridRows.h"
#include "support/TestDirs.h"

namespace {

// Given to every export here and to the test's own Wgs84Transform, so expected positions are
// computed in the same system as the file's.
const Geo::CoordinateSystem kUtm33{32633, QStringLiteral("WGS 84 / UTM zone 33N")};

// Closes a dataset from GDALDataset::Open with GDALClose when the pointer leaves scope.
struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

class GisLineWork : public ::testing::Test {
protected:
    void SetUp() override {
        // FENCE is an open line code, BLDG a closed one, TREE no line; the building's corners
        // (east, north) go up, then right: clockwise.
        GridRows::Fill(m_grid, {{"B", "P1", "FENCE", "5500000", "500000", "100"},
                                {"B", "P2", "FENCE", "5500010", "500000", "100.5"},
                                {"B", "P3", "BLDG", "5500100", "500100", "101"},
                                {"B", "P4", "FENCE", "5500020", "500005", "101"},
                                {"B", "P5", "BLDG", "5500110", "500100", "101"},
                                {"B", "P6", "BLDG", "5500110", "500110", "101"},
                                {"B", "P7", "TREE", "5500050", "500050", "99"}});
        const CodeTableFile::Loaded codes = CodeTableFile::Load({});  // the default table
        ASSERT_TRUE(codes.Ok());
        m_options.system = kUtm33;
        // Lines are made from the grid once, before any export. Tests that need other lines clear
        // or replace this list.
        m_options.lines = GisLines::Of(m_grid, codes.table);
    }

    CoordinateExport::Result Export(PointLayout layout, const QString& name) {
        // Only the layout changes between exports; system and lines stay as set up or as the test
        // left them.
        m_options.layout = layout;
        return CoordinateExport::WriteFile(m_grid, m_options, m_dir.FilePath(name));
    }

    GridModel m_grid;
    CoordinateExport::Options m_options;
    ScopedCurrentDir m_dir;
};

// Coordinates of the point feature at index point, for comparing line vertices with the
// transformed points.
QJsonArray Position(const QJsonArray& features, int point) {
    return features[point].toObject()["geometry"].toObject()["coordinates"].toArray();
}

TEST_F(GisLineWork, GeoJsonHasALineStringAndACounterClockwisePolygonAfterThePoints) {
    m_options.layout = PointLayout::GeoJson;
    QJsonParseError error{};
    // Format returns the GeoJSON bytes without writing a file.
    const QJsonDocument doc =
        QJsonDocument::fromJson(CoordinateExport::Format(m_grid, m_options), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray features = doc.object()["features"].toArray();
    // Seven point features come first, then the two lines: 7 is the fence and 8 the building.
    ASSERT_EQ(features.size(), 9);

    const QJsonObject fence = features[7].toObject();
    EXPECT_EQ(fence["geometry"].toObject()["type"].toString(), "LineString");
    EXPECT_EQ(fence["properties"].toObject()["code"].toString(), "FENCE");
    EXPECT_EQ(fence["properties"].toObject()["layer"].toString(), "FENCE");
    // The vertices are the points, transformed the same way.
    EXPECT_EQ(fence["geometry"].toObject()["coordinates"].toArray(),
              QJsonArray({Position(features, 0), Position(features, 1), Position(features, 3)}));

    const QJsonObject building = features[8].toObject();
    EXPECT_EQ(building["geometry"].toObject()["type"].toString(), "Polygon");
    EXPECT_EQ(building["properties"].toObject()["code"].toString(), "BLDG");
    EXPECT_EQ(building["properties"].toObject()["layer"].toString(), "BUILDING");
    const QJsonArray rings = building["geometry"].toObject()["coordinates"].toArray();
    ASSERT_EQ(rings.size(), 1);
    // Recorded clockwise, written counter-clockwise and closed.
    EXPECT_EQ(rings[0].toArray(), QJsonArray({Position(features, 5), Position(features, 4),
                                              Position(features, 2), Position(features, 5)}));
}

TEST_F(GisLineWork, GeoJsonWithoutLinesIsAsBefore) {
    m_options.layout = PointLayout::GeoJson;
    const QByteArray withLines = CoordinateExport::Format(m_grid, m_options);
    m_options.lines.clear();
    const QByteArray points = CoordinateExport::Format(m_grid, m_options);
    // The points-only text ends with CRLF, "]}" and CRLF. Chopping those six bytes gives a prefix
    // the text with lines must share, so the line features come only after the points.
    EXPECT_TRUE(points.endsWith("\r\n]}\r\n"));
    EXPECT_TRUE(withLines.startsWith(points.chopped(6)));
    EXPECT_EQ(QJsonDocument::fromJson(points)["features"].toArray().size(), 7);
}

// The command line and the data page let the export gather its lines during its own walk: the
// same bytes as lines made beforehand.
TEST_F(GisLineWork, GeoJsonGatheringItsLinesInItsWalkWritesTheSameBytes) {
    m_options.layout = PointLayout::GeoJson;
    // Made with the lines set up before the export.
    const QByteArray beforehand = CoordinateExport::Format(m_grid, m_options);
    const CodeTableFile::Loaded codes = CodeTableFile::Load({});
    GisLines::Collector collector(codes.table);
    m_options.lines.clear();
    // With an empty list and a collector, the export builds the lines while walking the grid, and
    // the bytes must be identical.
    m_options.lineCollector = &collector;
    EXPECT_EQ(CoordinateExport::Format(m_grid, m_options), beforehand);
}

// A line far longer than one piece of the file (20,000 vertices, about 800 KB) goes out in
// pieces and reads as the line written whole.
TEST_F(GisLineWork, ALongLineGoesOutInPiecesAsOneLine) {
    constexpr int kVertices = 20000;
    std::vector<std::string> norths;
    // norths is filled completely before rows takes c_str() pointers into it, so no later
    // push_back can move the strings they point at.
    norths.reserve(kVertices);
    for (int i = 0; i < kVertices; ++i) {
        // Each vertex is one metre north of the last, so no two share a position.
        norths.push_back(std::to_string(5500000 + i));
    }
    std::vector<GridRows::Cells> rows;
    rows.reserve(norths.size());
    for (const std::string& north : norths) {
        rows.push_back({"B", "F", "FENCE", north.c_str(), "500000.5", "100"});
    }
    GridRows::Fill(m_grid, rows);
    m_options.layout = PointLayout::GeoJson;
    m_options.lines.clear();
    const QByteArray points = CoordinateExport::Format(m_grid, m_options);
    // Same grid, now with lines; the file should be the points' file with one line appended.
    m_options.lines = GisLines::Of(m_grid, CodeTableFile::Load({}).table);
    const QByteArray file = CoordinateExport::Format(m_grid, m_options);

    const Geo::Wgs84Transform toWgs84(kUtm33);
    std::vector<Geo::LonLat> vertices(norths.size());
    for (size_t i = 0; i < norths.size(); ++i) {
        // Expected vertices are transformed on their own, using the north, east and height the
        // rows were given.
        ASSERT_TRUE(toWgs84.ToLonLat(std::stod(norths[i]), 500000.5, 100, vertices[i]));
    }
    RecordBuffer line;
    // The whole fence, appended in one call with CRLF line ends, is the reference the output in
    // pieces must match byte for byte.
    GeoJson::AppendLine(line, "FENCE", "FENCE", false, vertices, false, LineEnds::Disk);
    ASSERT_TRUE(points.endsWith("\r\n]}\r\n"));
    // Points, then this one line, then the closing bytes, with nothing in between.
    EXPECT_EQ(file, points.chopped(6) + QByteArray::fromStdString(line) + "\r\n]}\r\n");
}

TEST_F(GisLineWork, GeoPackageAndKmlHaveALinesLayer) {
    struct Case {
        PointLayout layout;
        const char* name;
        const char* epsg;  // the lines' spatial reference, as the points'
    };
    // GeoPackage keeps the project's system for the lines. KML holds WGS 84 longitude and
    // latitude, so its lines report EPSG:4326.
    for (const Case& c : {Case{PointLayout::GeoPackage, "site.gpkg", "32633"},
                          Case{PointLayout::Kml, "site.kml", "4326"}}) {
        SCOPED_TRACE(c.name);
        const CoordinateExport::Result result = Export(c.layout, c.name);
        ASSERT_TRUE(result.Ok()) << result.file.reason.toStdString();
        EXPECT_EQ(result.records, 7);
        EXPECT_EQ(result.lines, 2);
        // Registered before each open, so this test needs no other test to have registered the
        // drivers.
        GDALAllRegister();
        const Dataset file(GDALDataset::Open(m_dir.FilePath(c.name).toUtf8().constData(),
                                             GDAL_OF_VECTOR | GDAL_OF_READONLY));
        ASSERT_TRUE(file);
        OGRLayer* points = file->GetLayerByName("points");
        OGRLayer* lines = file->GetLayerByName("lines");
        ASSERT_NE(points, nullptr);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(points->GetFeatureCount(), 7);
        ASSERT_EQ(lines->GetFeatureCount(), 2);
        const OGRFeatureDefn* fields = lines->GetLayerDefn();
        EXPECT_GE(fields->GetFieldIndex("code"), 0);
        EXPECT_GE(fields->GetFieldIndex("layer"), 0);
        ASSERT_NE(lines->GetSpatialRef(), nullptr);
        EXPECT_STREQ(lines->GetSpatialRef()->GetAuthorityCode(nullptr), c.epsg);

        lines->ResetReading();
        std::unique_ptr<OGRFeature> fence(lines->GetNextFeature());
        ASSERT_TRUE(fence);
        EXPECT_STREQ(fence->GetFieldAsString("code"), "FENCE");
        EXPECT_STREQ(fence->GetFieldAsString("layer"), "FENCE");
        // wkbFlatten drops the 3D flag, so a line with Z still compares equal to wkbLineString.
        ASSERT_EQ(wkbFlatten(fence->GetGeometryRef()->getGeometryType()), wkbLineString);
        const OGRLineString* path = fence->GetGeometryRef()->toLineString();
        ASSERT_EQ(path->getNumPoints(), 3);
        // The middle fence vertex keeps P2's height of 100.5 in both formats.
        EXPECT_DOUBLE_EQ(path->getZ(1), 100.5);
        // Only GeoPackage keeps projected coordinates. KML's are longitude and latitude, so X and
        // Y are checked here alone.
        if (c.layout == PointLayout::GeoPackage) {
            // The project's own east, north.
            EXPECT_DOUBLE_EQ(path->getX(2), 500005);
            EXPECT_DOUBLE_EQ(path->getY(2), 5500020);
        }
        std::unique_ptr<OGRFeature> building(lines->GetNextFeature());
        ASSERT_TRUE(building);
        EXPECT_STREQ(building->GetFieldAsString("code"), "BLDG");
        EXPECT_STREQ(building->GetFieldAsString("layer"), "BUILDING");
        ASSERT_EQ(wkbFlatten(building->GetGeometryRef()->getGeometryType()), wkbPolygon);
        // Four points: the three corners plus the first repeated to close the ring.
        EXPECT_EQ(building->GetGeometryRef()->toPolygon()->getExteriorRing()->getNumPoints(), 4);
    }
}

// A fence through a point PROJ cannot place: the point and the whole line are left out, and the
// message says both, whether the lines were made beforehand or gathered in the export's walk.
TEST_F(GisLineWork, ALineThroughAPointOutsideTheSystemIsLeftOutAndSaid) {
    // FAR, at 1e12 in both axes, lies between two fence points that could otherwise form a line.
    GridRows::Fill(m_grid, {{"B", "P1", "FENCE", "5500000", "500000", "100"},
                            {"B", "FAR", "FENCE", "1e12", "1e12", "100"},
                            {"B", "P3", "FENCE", "5500020", "500005", "101"}});
    const CodeTableFile::Loaded codes = CodeTableFile::Load({});
    const std::vector<CoordinateExport::LineFeature> lines = GisLines::Of(m_grid, codes.table);
    // The line is still made from all three points; the export is what drops it.
    ASSERT_EQ(lines.size(), 1u);
    struct Case {
        PointLayout layout;
        const char* name;
        bool gathered;
    };
    for (const Case& c : {Case{PointLayout::GeoJson, "far.geojson", false},
                          Case{PointLayout::GeoJson, "gathered.geojson", true},
                          Case{PointLayout::Kml, "far.kml", false}}) {
        SCOPED_TRACE(c.name);
        GisLines::Collector collector(codes.table);
        // Either the ready-made line or an empty list with a fresh collector, so both ways of
        // getting lines meet the same point.
        m_options.lines = c.gathered ? std::vector<CoordinateExport::LineFeature>{} : lines;
        m_options.lineCollector = c.gathered ? &collector : nullptr;
        const CoordinateExport::Result result = Export(c.layout, c.name);
        ASSERT_TRUE(result.Ok()) << result.file.reason.toStdString();
        // P1 and P3 are written and FAR is left out. The fence is not counted among the lines but
        // as the one outside.
        EXPECT_EQ(result.records, 2);
        EXPECT_EQ(result.lines, 0);
        EXPECT_EQ(result.linesOutside, 1);
        EXPECT_TRUE(CoordinateExport::LeftOutMessage(result).endsWith(
            "\n1 line of the line work left out: PROJ cannot place a point of it in WGS 84."));
    }
}

// A Shapefile set holds one geometry: the line work is a second set beside the points', of line
// strings, the building's closed back to its first corner. An export without lines removes an
// earlier line set, so the two sets never disagree.
TEST_F(GisLineWork, AShapefileHasItsLineWorkInASetBesideIt) {
    // The points go to site.shp and the line work to site_lines.shp in the same folder.
    const CoordinateExport::Result result = Export(PointLayout::Shapefile, "site.shp");
    ASSERT_TRUE(result.Ok()) << result.file.reason.toStdString();
    EXPECT_EQ(result.records, 7);
    EXPECT_EQ(result.lines, 2);
    const QString linesPath = m_dir.FilePath("site_lines.shp");
    // The message names the second set's path and count. For GeoPackage, whose lines are in the
    // same file, it is empty.
    EXPECT_EQ(CoordinateExport::LinesFileMessage(result, PointLayout::Shapefile),
              linesPath + ": 2 lines of line work");
    EXPECT_TRUE(CoordinateExport::LinesFileMessage(result, PointLayout::GeoPackage).isEmpty());
    GDALAllRegister();
    {
        const Dataset file(
            GDALDataset::Open(linesPath.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
        ASSERT_TRUE(file);
        OGRLayer* lines = file->GetLayer(0);
        ASSERT_EQ(lines->GetFeatureCount(), 2);
        // Line strings with Z: the building is a closed line string here, where GeoPackage and KML
        // have a polygon.
        EXPECT_EQ(lines->GetGeomType(), wkbLineString25D);
        ASSERT_NE(lines->GetSpatialRef(), nullptr);
        EXPECT_STREQ(lines->GetSpatialRef()->GetAuthorityCode(nullptr), "32633");
        std::unique_ptr<OGRFeature> fence(lines->GetNextFeature());
        ASSERT_TRUE(fence);
        EXPECT_STREQ(fence->GetFieldAsString("code"), "FENCE");
        const OGRLineString* path = fence->GetGeometryRef()->toLineString();
        ASSERT_EQ(path->getNumPoints(), 3);
        EXPECT_DOUBLE_EQ(path->getX(2), 500005);
        EXPECT_DOUBLE_EQ(path->getY(2), 5500020);
        EXPECT_DOUBLE_EQ(path->getZ(1), 100.5);
        std::unique_ptr<OGRFeature> building(lines->GetNextFeature());
        ASSERT_TRUE(building);
        EXPECT_STREQ(building->GetFieldAsString("layer"), "BUILDING");
        const OGRLineString* ring = building->GetGeometryRef()->toLineString();
        ASSERT_EQ(ring->getNumPoints(), 4);
        EXPECT_TRUE(ring->get_IsClosed());
    }

    // Clearing the lines and exporting to the same name must delete all three site_lines parts
    // while keeping site.shp.
    m_options.lines.clear();
    const CoordinateExport::Result points = Export(PointLayout::Shapefile, "site.shp");
    ASSERT_TRUE(points.Ok()) << points.file.reason.toStdString();
    EXPECT_EQ(points.lines, 0);
    EXPECT_TRUE(CoordinateExport::LinesFileMessage(points, PointLayout::Shapefile).isEmpty());
    for (const char* part : {"site_lines.shp", "site_lines.shx", "site_lines.dbf"}) {
        EXPECT_FALSE(QFileInfo::exists(m_dir.FilePath(part))) << part;
    }
    EXPECT_TRUE(QFileInfo::exists(m_dir.FilePath("site.shp")));
}

}  // namespace
