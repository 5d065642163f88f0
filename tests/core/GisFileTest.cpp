// GeoPackage, Shapefile and KML written through GDAL, read back with GDAL: the spatial reference
// of a local grid, the refusals, the Shapefile's limits, and failures that leave nothing behind.
// (The CLI's files are read with GDAL's Python binding in OutputsReadByParsers.)
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <vector>

#include "convert/CoordinateExport.h"
#include "files/FileResult.h"
#include "geo/CoordinateSystem.h"
#include "geo/GisFile.h"
#include "grid/GridModel.h"
#include "support/GridRows.h"
#include "support/TestDirs.h"

namespace {

// Closes a dataset from GDALDataset::Open with GDALClose when the owning unique_ptr goes out of
// scope, so each test's files are released before it ends.
struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

Dataset OpenVector(const QString& path) {
    // Drivers must be registered before Open can recognise any format. A read-only vector open
    // returns null when no driver takes the file.
    GDALAllRegister();
    return Dataset(GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// Files GDAL wrote beside the target, and our temporary folder if one was left.
QStringList FolderEntries(const QString& folder) {
    // Sorted by name and including hidden entries, so anything an export leaves behind shows up
    // when lists are compared.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

class GisFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // E1 is not stored as coordinates: the test below expects it at x 1000, y 2100, z 50,
        // worked out with the ST1 row. BAD has "abc" where a number belongs and is left out.
        GridRows::Fill(m_grid, {{"C", "ST1", "STN", "1000", "2000", "50", "1.5"},
                                {"E", "E1", "界桩", "90", "90", "1.5", "100"},
                                {"B", "BAD", "", "abc", "1", "1"}});
    }

    CoordinateExport::Result Export(PointLayout layout, const QString& name,
                                    const Geo::CoordinateSystem& system = {}) {
        CoordinateExport::Options options{layout, ","};
        options.system = system;
        // Writes into the test's own current folder, so FolderEntries can check exactly what an
        // export left there.
        return CoordinateExport::WriteFile(m_grid, options, m_dir.FilePath(name));
    }

    GridModel m_grid;
    ScopedCurrentDir m_dir;
};

TEST_F(GisFiles, LocalGridGeoPackageIsUndefinedCartesian) {
    const CoordinateExport::Result result = Export(PointLayout::GeoPackage, "site.gpkg");
    ASSERT_TRUE(result.Ok()) << result.file.reason.toStdString();
    // Two points are written and one is left out, the BAD row.
    EXPECT_EQ(result.records, 2);
    EXPECT_EQ(result.leftOut, 1);
    const Dataset file = OpenVector(m_dir.FilePath("site.gpkg"));
    ASSERT_TRUE(file);
    EXPECT_STREQ(file->GetDriver()->GetDescription(), "GPKG");
    OGRLayer* points = file->GetLayerByName("points");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetFeatureCount(), 2);
    OGRLayer* srs = file->ExecuteSQL(
        "SELECT g.srs_id, s.srs_name FROM gpkg_geometry_columns g "
        "JOIN gpkg_spatial_ref_sys s USING (srs_id) WHERE g.table_name = 'points'",
        nullptr, nullptr);
    ASSERT_NE(srs, nullptr);
    std::unique_ptr<OGRFeature> row(srs->GetNextFeature());
    ASSERT_TRUE(row);
    // The GeoPackage standard reserves srs_id -1 for an undefined Cartesian system, which is what
    // the local grid becomes.
    EXPECT_EQ(row->GetFieldAsInteger(0), -1);
    EXPECT_STREQ(row->GetFieldAsString(1), "Undefined Cartesian SRS");
    row.reset();
    file->ReleaseResultSet(srs);

    // The grid's own numbers: east, north as the geometry, X, Y, Z as fields.
    points->ResetReading();
    std::unique_ptr<OGRFeature> measured;
    // The second feature is E1, the measured row; the loop keeps the last one it reads.
    for (int i = 0; i < 2; ++i) {
        measured.reset(points->GetNextFeature());
    }
    ASSERT_TRUE(measured);
    EXPECT_STREQ(measured->GetFieldAsString("name"), "E1");
    EXPECT_STREQ(measured->GetFieldAsString("code"), "界桩");
    EXPECT_STREQ(measured->GetFieldAsString("kind"), "measured");
    EXPECT_DOUBLE_EQ(measured->GetFieldAsDouble("x"), 1000);
    EXPECT_DOUBLE_EQ(measured->GetFieldAsDouble("y"), 2100);
    const auto* at = measured->GetGeometryRef()->toPoint();
    // The geometry is east, north. X holds the grid's y (2100) and Y its x (1000), the other way
    // round from the field names.
    EXPECT_DOUBLE_EQ(at->getX(), 2100);
    EXPECT_DOUBLE_EQ(at->getY(), 1000);
    EXPECT_DOUBLE_EQ(at->getZ(), 50);
}

TEST_F(GisFiles, ShapefileOfALocalGridHasNoPrj) {
    // A set written earlier with a system: its .prj would describe the new file wrongly.
    ASSERT_TRUE(Export(PointLayout::Shapefile, "site.shp", *Geo::FindEpsg(32633).system).Ok());
    EXPECT_TRUE(QFile::exists(m_dir.FilePath("site.prj")));
    // Same base name without an extension and without a system. .shp is added, and the earlier
    // .prj is gone, leaving exactly these four files.
    const CoordinateExport::Result result = Export(PointLayout::Shapefile, "site");
    ASSERT_TRUE(result.Ok()) << result.file.reason.toStdString();
    EXPECT_EQ(result.file.path, m_dir.FilePath("site.shp"));  // .shp added
    EXPECT_EQ(FolderEntries(m_dir.Path()),
              (QStringList{"site.cpg", "site.dbf", "site.shp", "site.shx"}));
    const Dataset file = OpenVector(m_dir.FilePath("site.shp"));
    ASSERT_TRUE(file);
    // With no .prj, GDAL reports no spatial reference.
    EXPECT_EQ(file->GetLayer(0)->GetSpatialRef(), nullptr);
    EXPECT_EQ(file->GetLayer(0)->GetFeatureCount(), 2);
}

TEST_F(GisFiles, KmlOfALocalGridIsRefused) {
    const CoordinateExport::Result result = Export(PointLayout::Kml, "site.kml");
    EXPECT_EQ(result.file.status, FileResult::Status::Refused);
    EXPECT_TRUE(FileMessages::For(result.file)
                    .startsWith("KML holds WGS 84 longitude and latitude, and the local grid has "
                                "no place on the earth."));
    // The refusal comes before anything is created, so the folder stays empty.
    EXPECT_TRUE(FolderEntries(m_dir.Path()).isEmpty());
}

TEST_F(GisFiles, ShapefileCutsLongTextsAndSaysSo) {
    // 300 bytes of ASCII, and 100 Chinese characters (300 bytes of UTF-8).
    const QByteArray ascii(300, 'A');
    const QByteArray chinese = QString(100, QChar(0x754C)).toUtf8();  // 界
    GridRows::Fill(m_grid, {{"B", "P1", ascii.constData(), "1", "2", "3"},
                            {"B", "P2", chinese.constData(), "1", "2", "3"},
                            {"B", "P3", "short", "1", "2", "3"}});
    const CoordinateExport::Result result =
        Export(PointLayout::Shapefile, "cut.shp", *Geo::FindEpsg(32633).system);
    ASSERT_TRUE(result.Ok()) << result.file.reason.toStdString();
    // Two of the three rows were too long; the short one is not counted.
    EXPECT_EQ(result.cutTexts, 2);
    EXPECT_EQ(CoordinateExport::CutTextsMessage(result),
              "A Shapefile field holds at most 254 bytes: the name or code of 2 points was cut to "
              "that.");
    const Dataset file = OpenVector(m_dir.FilePath("cut.shp"));
    ASSERT_TRUE(file);
    OGRLayer* layer = file->GetLayer(0);
    std::vector<QByteArray> codes;
    for (auto& feature : *layer) {
        codes.emplace_back(feature->GetFieldAsString("code"));
    }
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0], QByteArray(254, 'A'));
    // Cut at a character's end: 84 whole characters, valid UTF-8.
    EXPECT_EQ(QString::fromUtf8(codes[1]), QString(84, QChar(0x754C)));
    EXPECT_EQ(codes[2], "short");
}

struct FailureCase {
    const char* name;
    const char* target;  // in the test's folder, which holds the file "plain"
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class GisFileFailures : public GisFiles, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GisFileFailures, SayWhyAndLeaveNothing) {
    // Every case starts with a plain file to build a path under and a folder whose name ends in
    // .gpkg.
    m_dir.WriteFile("plain", "keep");
    QDir(m_dir.Path()).mkdir(QStringLiteral("folder.gpkg"));
    const CoordinateExport::Result result = Export(PointLayout::GeoPackage, GetParam().target);
    EXPECT_EQ(result.file.status, FileResult::Status::OpenFailed);
    // The page message is the short one; the system's reason appears only with WithPathAndReason.
    EXPECT_EQ(FileMessages::For(result.file), "Open file failed!");
    EXPECT_TRUE(FileMessages::WithPathAndReason(result.file).contains(GetParam().message))
        << FileMessages::WithPathAndReason(result.file).toStdString();
    // Whatever failed, the folder afterwards holds only what the test made, and the plain file's
    // contents are untouched.
    EXPECT_EQ(FolderEntries(m_dir.Path()), (QStringList{"folder.gpkg", "plain"}));
    EXPECT_EQ(ReadFileBytes(m_dir.FilePath("plain")), "keep");
}

// A path through a file, a missing folder and a folder at the target name each fail at open. Each
// failure's reason names what went wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, GisFileFailures,
    ::testing::Values(FailureCase{"UnderAFile", "plain/site.gpkg", "Not a directory"},
                      FailureCase{"NoSuchFolder", "missing/site.gpkg", "missing"},
                      FailureCase{"TargetIsAFolder", "folder.gpkg", "It is a folder."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GisFiles, ReplacesAnEarlierFileWhole) {
    ASSERT_TRUE(Export(PointLayout::GeoPackage, "site.gpkg").Ok());
    // The grid now holds one row and the export asks for EPSG:2056. Any of the old features or the
    // old undefined system left over would show in the checks below.
    GridRows::Fill(m_grid, {{"A", "ONLY", "1", "2", "3"}});
    const CoordinateExport::Result result =
        Export(PointLayout::GeoPackage, "site.gpkg", *Geo::FindEpsg(2056).system);
    ASSERT_TRUE(result.Ok()) << result.file.reason.toStdString();
    // Only the GeoPackage remains, with nothing left beside it.
    EXPECT_EQ(FolderEntries(m_dir.Path()), QStringList{"site.gpkg"});
    const Dataset file = OpenVector(m_dir.FilePath("site.gpkg"));
    ASSERT_TRUE(file);
    OGRLayer* points = file->GetLayerByName("points");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetFeatureCount(), 1);
    ASSERT_NE(points->GetSpatialRef(), nullptr);
    // Both the feature count and the spatial reference come from the second export alone.
    EXPECT_STREQ(points->GetSpatialRef()->GetAuthorityCode(nullptr), "2056");
}

}  // namespace
