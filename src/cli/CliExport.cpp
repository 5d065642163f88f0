// vellcomm-cli export: a grid file or raw download file in, a coordinate file, a DXF, or a
// GeoJSON, LandXML or CSV file for other programs out.
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "convert/CoordinateExport.h"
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
    if (name == QLatin1String("geojson")) {
        return PointLayout::GeoJson;
    }
    if (name == QLatin1String("landxml")) {
        return PointLayout::LandXml;
    }
    if (name == QLatin1String("csv")) {
        return PointLayout::Csv;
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
        return UsageError(
            QStringLiteral("export: --layout must be 1 to 6, geojson, landxml or csv"));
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

    const CoordinateExport::Options options{*layout, FieldSeparator(separator)};
    const CoordinateExport::Result result = CoordinateExport::WriteFile(grid, options, outputPath);
    if (!result.Ok()) {
        // The system's message; for a file that could not be created, the path and the reason
        // on a second line.
        PrintError(FileMessages::WithPathAndReason(result.file));
        return kFailure;
    }
    PrintOut(QStringLiteral("%1: %2 points")
                 .arg(QFileInfo(outputPath).absoluteFilePath())
                 .arg(result.records));
    // Points an output had no place for: how many, and which.
    const QString leftOut = CoordinateExport::LeftOutMessage(result);
    if (!leftOut.isEmpty()) {
        PrintOut(leftOut);
    }
    return kSuccess;
}

}  // namespace Cli
