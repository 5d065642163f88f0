// vellcomm-cli export: a grid file or raw download file in, a coordinate file, a DXF, a DXF for
// CAD drawn by the code table, a GeoJSON, LandXML or CSV file for other programs, or a
// GeoPackage, Shapefile or KML out.
#include <QCoreApplication>

#include <cstdio>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "codes/CadDrawing.h"
#include "codes/CodeTableFile.h"
#include "codes/GisLines.h"
#include "convert/CoordinateExport.h"
#include "files/FilePath.h"
#include "geo/GisFile.h"
#include "geo/ProjectSystem.h"
#include "grid/GridModel.h"

namespace Cli {

namespace {

// "comma", "space", "tab" to the separator positions of the export dialog.
int SeparatorPosition(const QString& name) {
    if (name == QLatin1String("comma")) {
        return 0;
    }
    if (name == QLatin1String("space")) {
        return 1;
    }
    if (name == QLatin1String("tab")) {
        return 2;
    }
    return -1;
}

// "1" to "6" (the layouts and DXF) or the name of an output for other programs; none for
// anything else.
std::optional<PointLayout> LayoutByName(const QString& name) {
    if (name == QLatin1String("dxf-cad")) {
        return PointLayout::DxfCad;
    }
    if (name == QLatin1String("geojson")) {
        return PointLayout::GeoJson;
    }
    if (name == QLatin1String("landxml")) {
        return PointLayout::LandXml;
    }
    if (name == QLatin1String("csv")) {
        return PointLayout::Csv;
    }
    if (name == QLatin1String("gpkg")) {
        return PointLayout::GeoPackage;
    }
    if (name == QLatin1String("shp")) {
        return PointLayout::Shapefile;
    }
    if (name == QLatin1String("kml")) {
        return PointLayout::Kml;
    }
    bool isNumber = false;
    const int number = name.toInt(&isNumber);
    if (!isNumber || number < 1 || number > PointLayouts::kOutputCount) {
        return std::nullopt;
    }
    return static_cast<PointLayout>(number - 1);
}

}  // namespace

int RunExport(const Arguments& args) {
    const std::optional<PointLayout> layout = LayoutByName(args.Value("layout"));
    if (!layout) {
        return UsageError(QStringLiteral(
            "export: --layout must be 1 to 6, dxf-cad, geojson, landxml, csv, gpkg, shp or kml"));
    }
    // --crs wins over the stored system; the store is only read. A stored system that cannot be
    // used stops only the outputs that use one.
    Geo::SystemLookup system;
    if (args.IsSet("crs")) {
        system = Geo::FindCoordinateSystem(args.Value("crs"));
        if (!system.Ok()) {
            return UsageError(QStringLiteral("export: ") + system.error);
        }
    } else {
        system = Geo::LoadProjectSystem();
        if (!system.Ok()) {
            if (PointLayouts::UsesCoordinateSystem(*layout)) {
                PrintError(system.error);
                return kFailure;
            }
            system.system = Geo::CoordinateSystem{};
        }
    }
    if (PointLayouts::NeedsCoordinateSystem(*layout) && system.system->IsLocal()) {
        return UsageError(QStringLiteral("export: ") +
                          Geo::LocalGridRefusal(*layout == PointLayout::Kml ? "KML" : "GeoJSON"));
    }
    const int separator = SeparatorPosition(args.Value("separator", QStringLiteral("comma")));
    if (separator < 0) {
        return UsageError(QStringLiteral("export: --separator must be comma, space or tab"));
    }
    const QString inputPath = args.Positional().constFirst();
    const QString outputPath = args.Value("o");
    if (RefuseSameFile(inputPath, outputPath)) {
        return kFailure;
    }
    GridModel grid;
    if (!ReadGridFile(inputPath, grid)) {
        return kFailure;
    }

    // The outputs that draw line work read the code table: --codes, else the table the
    // settings name, else the installed default.
    CodeTableFile::Loaded codes;
    if (*layout == PointLayout::DxfCad || GisLines::CarriedBy(*layout)) {
        codes = CodeTableFile::Load(
            args.IsSet("codes") ? args.Value("codes")
                                : CodeTableFile::PathInUse(QCoreApplication::applicationDirPath()));
        if (!codes.Ok()) {
            PrintError(codes.error);
            return kFailure;
        }
    }
    CoordinateExport::Result result;
    if (*layout == PointLayout::DxfCad) {
        result = CadDrawing::WriteFile(grid, codes.table, outputPath);
    } else {
        CoordinateExport::Options options{*layout, FieldSeparator(separator)};
        options.system = *system.system;
        // GeoJSON gathers its lines during its own walk; the GIS files take them beforehand.
        GisLines::Collector lines(codes.table);
        if (*layout == PointLayout::GeoJson) {
            options.lineCollector = &lines;
        } else if (GisLines::CarriedBy(*layout)) {
            options.lines = GisLines::Of(grid, codes.table);
        }
        result = CoordinateExport::WriteFile(grid, options, outputPath);
    }
    if (!result.Ok()) {
        // The system's message; for a file that could not be created, the path and the reason
        // on a second line.
        PrintError(FileMessages::WithPathAndReason(result.file));
        return kFailure;
    }
    // A Shapefile is named by its .shp, which the path gets when it lacks it.
    const QString written = PointLayouts::IsGisFile(*layout) ? result.file.path : outputPath;
    PrintOut(QStringLiteral("%1: %2 points")
                 .arg(FilePath(written).Absolute().ToQString())
                 .arg(result.records));
    // Points an output had no place for: how many, and which.
    const QString leftOut = CoordinateExport::LeftOutMessage(result);
    if (!leftOut.isEmpty()) {
        PrintOut(leftOut);
    }
    const QString cut = CoordinateExport::CutTextsMessage(result);
    if (!cut.isEmpty()) {
        PrintOut(cut);
    }
    const QString linesFile = CoordinateExport::LinesFileMessage(result, *layout);
    if (!linesFile.isEmpty()) {
        PrintOut(linesFile);
    }
    return kSuccess;
}

}  // namespace Cli
