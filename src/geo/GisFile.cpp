/*
 * Writes surveyed points, and optionally line work, into a GIS file through GDAL, building it in a
 * temporary folder beside the target and moving it there only at the end. Open picks the driver,
 * creates the dataset and points layer and prepares one reused feature; Add fills that feature per
 * point, AddLine makes the lines layer on its first call, and Finish commits, closes and renames.
 * m_feature doubles as the health flag: any failure destroys it, so later calls return Failed and
 * Finish reports m_failure. For KML every coordinate goes through a WGS 84 transform.
 */
#include "geo/GisFile.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "files/FileSystem.h"
#include "geo/Wgs84Transform.h"

namespace Geo {

namespace {

// What GeoPackage calls a system of plain X and Y with no place on the earth (srs_id -1).
constexpr char kUndefinedCartesian[] = "LOCAL_CS[\"Undefined Cartesian SRS\"]";

// A Shapefile's companions that a new set replaces; one the new set lacks (a .prj after a
// switch to the local grid) would describe the new file wrongly.
constexpr const char* kShapefileParts[] = {".shp", ".shx", ".dbf", ".prj", ".cpg", ".qix"};

// GDALAllRegister runs once per process however many writers are made, even when several are made
// at once from different threads.
void RegisterDrivers() {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

// Callers reset GDAL's error state before the step they report, so this message belongs to that
// step and not to an older one.
QString GdalReason() {
    const char* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? QString::fromUtf8(message)
                                                  : QStringLiteral("GDAL gave no reason.");
}

// GDAL's short driver names; the empty string after the switch is reached only by a value outside
// the enum.
const char* DriverName(GisFormat format) {
    switch (format) {
        case GisFormat::GeoPackage:
            return "GPKG";
        case GisFormat::Shapefile:
            return "ESRI Shapefile";
        case GisFormat::Kml:
            return "KML";
    }
    return "";
}

// Longitude and latitude first, as GIS programs give points, whatever the system's axis order.
void UseGisAxisOrder(OGRSpatialReference& srs) {
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

// A Shapefile's name without its .shp: its companions and its line set are named after it.
QByteArray ShapefileBase(const FilePath& name) {
    // Only the last dot counts, and a leading dot is kept: "site.v2.shp" gives "site.v2", while
    // ".shp" stays ".shp".
    const QByteArray& whole = name.Bytes();
    const qsizetype dot = whole.lastIndexOf('.');
    return dot > 0 ? whole.first(dot) : whole;
}

constexpr char kLinesSuffix[] = "_lines";

// Closes a dataset, flushing its last pages: false when GDAL reported a failure there.
bool CloseDataset(GDALDataset*& dataset) {
    // A null dataset counts as a clean close, so both datasets can be passed whether or not they
    // were ever made. The error state is reset first so only an error raised during this close
    // decides the result.
    if (dataset == nullptr) {
        return true;
    }
    CPLErrorReset();
    GDALClose(dataset);
    dataset = nullptr;
    return CPLGetLastErrorType() != CE_Failure && CPLGetLastErrorType() != CE_Fatal;
}

}  // namespace

struct GisFileWriter::Transform {
    explicit Transform(const CoordinateSystem& system) : toWgs84(system) {}
    Wgs84Transform toWgs84;
};

const char* FormatName(GisFormat format) {
    switch (format) {
        case GisFormat::GeoPackage:
            return "GeoPackage";
        case GisFormat::Shapefile:
            return "Shapefile";
        case GisFormat::Kml:
            return "KML";
    }
    return "";
}

QString LocalGridRefusal(const char* formatName) {
    return QStringLiteral(
               "%1 holds WGS 84 longitude and latitude, and the local grid has no place on the "
               "earth. Choose the project's coordinate system (setting tab, or --crs EPSG:N), or "
               "export GeoPackage, CSV or DXF, which keep the local grid.")
        .arg(QLatin1String(formatName));
}

QString GisTargetPath(GisFormat format, const QString& path) {
    // The .shp check ignores case: "Site.SHP" stays as given, "site" becomes "site.shp"; the other
    // formats keep the path unchanged.
    if (format == GisFormat::Shapefile &&
        !path.endsWith(QLatin1String(".shp"), Qt::CaseInsensitive)) {
        return path + QStringLiteral(".shp");
    }
    return path;
}

GisFileWriter::GisFileWriter(GisFormat format, const CoordinateSystem& system)
    : m_format(format), m_system(system) {
    // GDAL's warnings and errors become our results, never lines on standard error.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    // The handler pushed above is popped in the destructor, so each writer's push and pop pair up.
    RegisterDrivers();
}

GisFileWriter::~GisFileWriter() {
    // A writer abandoned before Finish arrives here with its datasets still open; they are closed
    // before the staging folder is removed so GDAL holds no open files inside it.
    if (m_feature != nullptr) {
        OGRFeature::DestroyFeature(m_feature);
    }
    CloseDataset(m_linesDataset);
    if (m_dataset != nullptr) {
        GDALClose(m_dataset);
    }
    m_staging.reset();  // removes whatever did not reach the target
    CPLPopErrorHandler();
}

// Releases in the destructor's order, nulling each pointer so the destructor does not free it
// twice, and drops the staging folder so nothing partial reaches the target.
FileResult GisFileWriter::Failed(FileResult::Status status, const QString& reason) {
    if (m_feature != nullptr) {
        OGRFeature::DestroyFeature(m_feature);
        m_feature = nullptr;
    }
    CloseDataset(m_linesDataset);
    if (m_dataset != nullptr) {
        GDALClose(m_dataset);
        m_dataset = nullptr;
    }
    m_staging.reset();
    return {status, m_target, reason};
}

// For "/data/site" the .shp is added, the path made absolute, its base taken and the suffix
// appended: "/data/site_lines.shp", in the same folder as the points set.
QString GisFileWriter::LinesPath(GisFormat format, const QString& target) {
    if (format != GisFormat::Shapefile) {
        return {};
    }
    const FilePath path = FilePath(GisTargetPath(format, target)).Absolute();
    return path.Parent()
        .Join(FilePath::FromBytes(ShapefileBase(path.FileName()) + kLinesSuffix + ".shp"))
        .ToQString();
}

FileResult GisFileWriter::Open(const QString& path) {
    // m_target is recorded before any check, so even a refusal names the full path the file would
    // have had.
    const FilePath target = FilePath(GisTargetPath(m_format, path)).Absolute();
    m_target = target.ToQString();
    // KML's checks come first: the local grid and a system the WGS 84 transform cannot handle are
    // refused before any folder is made.
    if (m_format == GisFormat::Kml) {
        if (m_system.IsLocal()) {
            return FileResult::Refused(m_target, LocalGridRefusal(FormatName(m_format)));
        }
        m_transform = std::make_unique<Transform>(m_system);
        if (!m_transform->toWgs84.Valid()) {
            return FileResult::Refused(m_target, m_transform->toWgs84.Error());
        }
    }
    if (FileSystem::IsFolder(target)) {
        return FileResult::OpenFailed(m_target, QStringLiteral("It is a folder."));
    }
    // The staging folder is a sibling inside the target's own folder, so the final std::rename
    // moves files within one folder tree.
    m_staging = std::make_unique<TemporaryFolder>(
        target.Parent().Join(FilePath::FromBytes(".vellcomm-XXXXXX")));
    if (!m_staging->IsValid()) {
        const QString reason = m_staging->ErrorString();
        m_staging.reset();
        return FileResult::OpenFailed(m_target, reason);
    }
    // The dataset takes the target's own file name inside the staging folder, so MoveIntoPlace can
    // give each made file the same name beside the target.
    m_staged = m_staging->Path().Join(target.FileName());

    CPLErrorReset();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(DriverName(m_format));
    // From here on failures go through Failed, which also removes the staging folder just made.
    if (driver == nullptr) {
        return Failed(FileResult::Status::OpenFailed,
                      QStringLiteral("GDAL has no %1 driver.").arg(FormatName(m_format)));
    }
    CPLStringList options;
    if (m_format == GisFormat::Kml) {
        options.SetNameValue("NameField", "name");  // the point number is the placemark's name
    }
    // Zero width, height and bands: a vector-only dataset.
    m_dataset = driver->Create(m_staged.Native(), 0, 0, 0, GDT_Unknown, options.List());
    if (m_dataset == nullptr || !CreateLayer()) {
        return Failed(FileResult::Status::OpenFailed, GdalReason());
    }
    if (m_format == GisFormat::GeoPackage) {
        // One transaction for all points: SQLite commits each insert on its own otherwise.
        m_dataset->StartTransaction();
    }
    // One feature is created here and reused for every point; its being non-null is what Add,
    // AddLine and Finish check to know nothing has failed.
    m_feature = OGRFeature::CreateFeature(m_layer->GetLayerDefn());
    const char* names[] = {"name", "code", "kind", "x", "y", "z"};
    // Indexes are looked up rather than assumed to be 0 to 5, since a driver may not keep each
    // field as a field; a name not found gives -1.
    for (int i = 0; i < 6; ++i) {
        m_fields[i] = m_layer->GetLayerDefn()->GetFieldIndex(names[i]);
    }
    return FileResult::Done(m_target);
}

// KML always gets EPSG:4326 because its points are converted to WGS 84; a real system is looked up
// by its code and fails only when GDAL does not know it; the local grid gets GeoPackage's
// undefined Cartesian system or, for a Shapefile, no reference at all.
bool GisFileWriter::SpatialReference(OGRSpatialReference& srs, bool& withSrs) const {
    withSrs = true;
    if (m_format == GisFormat::Kml) {
        srs.importFromEPSG(4326);
    } else if (!m_system.IsLocal()) {
        if (srs.importFromEPSG(m_system.epsg) != OGRERR_NONE) {
            return false;
        }
    } else if (m_format == GisFormat::GeoPackage) {
        srs.importFromWkt(kUndefinedCartesian);
    } else {
        withSrs = false;  // a Shapefile of the local grid has no .prj
    }
    // Applied in every case, so a system whose authority order is latitude or north first still
    // takes X as longitude or easting, matching how Add builds its points.
    UseGisAxisOrder(srs);
    return true;
}

bool GisFileWriter::CreateLayer() {
    OGRSpatialReference srs;
    bool withSrs = true;
    if (!SpatialReference(srs, withSrs)) {
        return false;
    }

    CPLStringList options;
    // GeoPackage and KML name the layer "points"; a Shapefile's layer takes its file base instead,
    // "site" for site.shp.
    std::string layerName = "points";
    if (m_format == GisFormat::Shapefile) {
        options.SetNameValue("ENCODING", "UTF-8");
        options.SetNameValue("RESIZE", "YES");  // the text fields shrink to their longest value
        // The file's own bytes, so the companion files GDAL names after the layer match it.
        layerName = ShapefileBase(m_staged.FileName()).toStdString();
    }
    // wkbPoint25D: every point carries a height.
    m_layer = m_dataset->CreateLayer(layerName.c_str(), withSrs ? &srs : nullptr, wkbPoint25D,
                                     options.List());
    if (m_layer == nullptr) {
        return false;
    }
    // Shapefile text fields get the widest size up front; the other formats set no width.
    const bool shapefile = m_format == GisFormat::Shapefile;
    for (const char* name : {"name", "code", "kind"}) {
        OGRFieldDefn field(name, OFTString);
        if (shapefile) {
            field.SetWidth(kShapefileTextBytes);
        }
        if (m_layer->CreateField(&field) != OGRERR_NONE) {
            return false;
        }
    }
    // x, y and z repeat north, east and height as attributes, so the survey numbers survive even
    // in KML, where the geometry holds longitude and latitude.
    for (const char* name : {"x", "y", "z"}) {
        OGRFieldDefn field(name, OFTReal);
        if (m_layer->CreateField(&field) != OGRERR_NONE) {
            return false;
        }
    }
    return true;
}

GisFileWriter::Added GisFileWriter::Add(const GisPoint& point) {
    if (m_feature == nullptr) {
        return Added::Failed;
    }
    // An OGR point takes X as east and Y as north: north 5000, east 2000 gives OGRPoint(2000,
    // 5000).
    OGRPoint geometry(point.east, point.north, point.height);
    if (m_transform) {
        LonLat at;
        // Outside leaves the writer usable: nothing is written, m_feature is kept and the next
        // point can still be added.
        if (!m_transform->toWgs84.ToLonLat(point.north, point.east, point.height, at)) {
            return Added::Outside;
        }
        geometry = OGRPoint(at.lon, at.lat, at.height);
    }
    // Counted in UTF-8 bytes, as the field width limits bytes: a 200-character name of two-byte
    // letters (400 bytes) counts as cut.
    if (m_format == GisFormat::Shapefile &&
        (point.name.size() > kShapefileTextBytes || point.code.size() > kShapefileTextBytes)) {
        ++m_cutTexts;  // GDAL cuts them, at a character's end
    }
    // OGRNullFID asks the layer for a new id each time; otherwise the reused feature could carry
    // the id of its previous insert.
    m_feature->SetFID(OGRNullFID);
    m_feature->SetField(m_fields[0], point.name.c_str());
    m_feature->SetField(m_fields[1], point.code.c_str());
    m_feature->SetField(m_fields[2], point.kind);
    m_feature->SetField(m_fields[3], point.north);
    m_feature->SetField(m_fields[4], point.east);
    m_feature->SetField(m_fields[5], point.height);
    m_feature->SetGeometry(&geometry);
    CPLErrorReset();
    // A refused insert destroys the shared feature, so every later Add and AddLine returns Failed
    // at once and Finish reports m_failure.
    if (m_layer->CreateFeature(m_feature) != OGRERR_NONE) {
        m_failure = GdalReason();
        OGRFeature::DestroyFeature(m_feature);
        m_feature = nullptr;
        return Added::Failed;
    }
    return Added::Written;
}

bool GisFileWriter::CreateLinesLayer() {
    OGRSpatialReference srs;
    bool withSrs = true;
    if (!SpatialReference(srs, withSrs)) {
        return false;
    }
    // A layer made inside GeoPackage's transaction would not be registered until it commits:
    // the points are committed first.
    const bool geoPackage = m_format == GisFormat::GeoPackage;
    if (geoPackage && m_dataset->CommitTransaction() != OGRERR_NONE) {
        return false;
    }
    const bool shapefile = m_format == GisFormat::Shapefile;
    if (shapefile) {
        // A set of its own beside the points' set, of line strings only (closed ones end where
        // they start), in the same system.
        const QByteArray base = ShapefileBase(m_staged.FileName()) + kLinesSuffix;
        const FilePath path = m_staging->Path().Join(FilePath::FromBytes(base + ".shp"));
        // The points dataset's driver makes the second set inside the staging folder, so
        // MoveIntoPlace moves it along with the points set.
        m_linesDataset =
            m_dataset->GetDriver()->Create(path.Native(), 0, 0, 0, GDT_Unknown, nullptr);
        if (m_linesDataset == nullptr) {
            return false;
        }
        CPLStringList options;
        options.SetNameValue("ENCODING", "UTF-8");
        options.SetNameValue("RESIZE", "YES");
        // The layer is named after the file base, "site_lines", so the companion files GDAL names
        // after it match the .shp.
        m_lines = m_linesDataset->CreateLayer(base.constData(), withSrs ? &srs : nullptr,
                                              wkbLineString25D, options.List());
    } else {
        // Line strings and polygons together, with heights.
        m_lines = m_dataset->CreateLayer("lines", withSrs ? &srs : nullptr, wkbSetZ(wkbUnknown));
    }
    if (m_lines == nullptr) {
        return false;
    }
    for (const char* name : {"code", "layer"}) {
        OGRFieldDefn field(name, OFTString);
        if (shapefile) {
            field.SetWidth(kShapefileTextBytes);
        }
        if (m_lines->CreateField(&field) != OGRERR_NONE) {
            return false;
        }
    }
    // The transaction committed above is reopened for the lines, and Finish commits it.
    return !geoPackage || m_dataset->StartTransaction() == OGRERR_NONE;
}

GisFileWriter::Added GisFileWriter::AddLine(const GisLine& line) {
    if (m_feature == nullptr) {
        return Added::Failed;
    }
    CPLErrorReset();
    // CreateLinesLayer runs only for the first line; its failure ends the writer just as a refused
    // feature does.
    if (m_lines == nullptr && !CreateLinesLayer()) {
        m_failure = GdalReason();
        OGRFeature::DestroyFeature(m_feature);
        m_feature = nullptr;
        return Added::Failed;
    }
    OGRLineString path;
    for (const GisLine::Vertex& vertex : line.vertices) {
        if (m_transform) {
            LonLat at;
            // One vertex outside WGS 84 drops the whole line, even after earlier vertices were
            // converted; the writer stays usable.
            if (!m_transform->toWgs84.ToLonLat(vertex.north, vertex.east, vertex.height, at)) {
                return Added::Outside;
            }
            path.addPoint(at.lon, at.lat, at.height);
        } else {
            // The same axis order as Add: east becomes X, north Y.
            path.addPoint(vertex.east, vertex.north, vertex.height);
        }
    }
    const bool shapefile = m_format == GisFormat::Shapefile;
    if (shapefile &&
        (line.code.size() > kShapefileTextBytes || line.layer.size() > kShapefileTextBytes)) {
        ++m_cutTexts;
    }
    // Each line has its own feature, freed by unique_ptr; fields are set by name, as no index
    // table is kept for this layer.
    std::unique_ptr<OGRFeature> feature(OGRFeature::CreateFeature(m_lines->GetLayerDefn()));
    feature->SetField("code", line.code.c_str());
    feature->SetField("layer", line.layer.c_str());
    // A Shapefile line set holds line strings only, so a closed line repeats its first vertex at
    // the end: A B C becomes A B C A; an empty line stays empty.
    if (line.closed && shapefile) {
        if (path.getNumPoints() > 0) {
            OGRPoint first;
            path.getPoint(0, &first);
            path.addPoint(&first);
        }
        feature->SetGeometry(&path);
    } else if (line.closed) {
        // The polygon owns the ring once addRingDirectly takes it; closeRings appends the first
        // vertex when the ring does not already end there.
        auto* ring = new OGRLinearRing();
        ring->addSubLineString(&path);
        ring->closeRings();
        OGRPolygon polygon;
        polygon.addRingDirectly(ring);
        feature->SetGeometry(&polygon);
    } else {
        feature->SetGeometry(&path);
    }
    if (m_lines->CreateFeature(feature.get()) != OGRERR_NONE) {
        m_failure = GdalReason();
        OGRFeature::DestroyFeature(m_feature);
        m_feature = nullptr;
        return Added::Failed;
    }
    return Added::Written;
}

FileResult GisFileWriter::Finish() {
    // Finish without a successful Open: there is nothing staged to clear.
    if (m_dataset == nullptr) {
        return FileResult::WriteFailed(m_target, QStringLiteral("The file was not opened."));
    }
    // A failure in Add or AddLine left its reason in m_failure; Failed clears up and reports it.
    if (m_feature == nullptr) {
        return Failed(FileResult::Status::WriteFailed, m_failure);
    }
    CPLErrorReset();
    // The transaction opened in Open, or reopened by CreateLinesLayer, is committed before the
    // dataset closes.
    if (m_format == GisFormat::GeoPackage && m_dataset->CommitTransaction() != OGRERR_NONE) {
        return Failed(FileResult::Status::WriteFailed, GdalReason());
    }
    OGRFeature::DestroyFeature(m_feature);
    m_feature = nullptr;
    // Closing flushes the last pages; GDAL reports a failure there as an error, not a result.
    if (!CloseDataset(m_linesDataset) || !CloseDataset(m_dataset)) {
        // When the lines set fails to close, the points dataset is still open at this point and
        // Failed closes it.
        return Failed(FileResult::Status::WriteFailed, GdalReason());
    }
    QString reason;
    // Files leave the staging folder only after both datasets closed cleanly.
    if (!MoveIntoPlace(reason)) {
        return Failed(FileResult::Status::WriteFailed, reason);
    }
    // Drops the staging folder, whose files have all been renamed out.
    m_staging.reset();
    return FileResult::Done(m_target);
}

bool GisFileWriter::MoveIntoPlace(QString& reason) {
    const FilePath target(m_target);
    const FilePath folder = target.Parent();
    const FilePath targetName = target.FileName();
    // Lists what GDAL actually made, so exactly those files are moved, whichever companions the
    // driver chose to write.
    const QList<FilePath> made = FileSystem::FilesIn(m_staging->Path());
    // Stale companions of both sets are removed first: writing site.shp without lines deletes an
    // earlier site_lines.shp and its parts, and a local-grid set removes an old site.prj.
    if (m_format == GisFormat::Shapefile) {
        const QByteArray base = ShapefileBase(targetName);
        for (const QByteArray& set : {base, base + kLinesSuffix}) {
            for (const char* part : kShapefileParts) {
                const FilePath name = FilePath::FromBytes(set + part);
                if (!made.contains(name)) {
                    FileSystem::Remove(folder.Join(name));
                }
            }
        }
    }
    // Each .shp after its companions and the main file last, so a Shapefile's .shp appears only
    // with its companions beside it.
    QList<FilePath> order = made;
    order.removeAll(targetName);
    // Keeps the made order within each group while putting every .shp last: site_lines.dbf,
    // site_lines.shp, site.dbf becomes site_lines.dbf, site.dbf, site_lines.shp, then site.shp is
    // appended.
    std::stable_partition(order.begin(), order.end(),
                          [](const FilePath& name) { return !name.Bytes().endsWith(".shp"); });
    order.append(targetName);
    for (const FilePath& name : order) {
        // std::rename replaces an existing file of the same name in one step, so each target name
        // holds either its old file or the new one.
        if (std::rename(m_staging->Path().Join(name).Native(), folder.Join(name).Native()) != 0) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    return true;
}

}  // namespace Geo
