// vellcomm-cli export: a grid file or raw download file in, a coordinate file, a DXF, or a
// GeoJSON, LandXML or CSV file for other programs out.
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliValues.h"
#include "convert/CoordinateExport.h"
#include "convert/GridFile.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "text/FileResult.h"
#include "text/TextFile.h"

namespace Cli {

namespace {

void PrintError(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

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

int RunExport(const QStringList& args) {
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(UsageText(), stdout);
        return kSuccess;
    }
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption layoutOption(
        QStringLiteral("layout"),
        QStringLiteral("1-5 text layouts, 6 DXF, geojson, landxml or csv"), QStringLiteral("N"));
    const QCommandLineOption separatorOption(QStringLiteral("separator"),
                                             QStringLiteral("comma, space or tab"),
                                             QStringLiteral("NAME"), QStringLiteral("comma"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QStringLiteral("output file"),
                                          QStringLiteral("OUTPUT"));
    parser.addOptions({layoutOption, separatorOption, outputOption});
    if (!parser.parse(QStringList{QStringLiteral("export")} + args)) {
        return UsageError(parser.errorText());
    }

    if (!parser.isSet(layoutOption)) {
        return UsageError(QStringLiteral("export: --layout is required"));
    }
    const std::optional<PointLayout> layout = LayoutByName(parser.value(layoutOption));
    if (!layout) {
        return UsageError(
            QStringLiteral("export: --layout must be 1 to 6, geojson, landxml or csv"));
    }
    const int separator = SeparatorPosition(parser.value(separatorOption));
    if (separator < 0) {
        return UsageError(QStringLiteral("export: --separator must be comma, space or tab"));
    }
    if (!parser.isSet(outputOption)) {
        return UsageError(QStringLiteral("export: -o OUTPUT is required"));
    }
    const QStringList inputs = parser.positionalArguments();
    if (inputs.size() != 1) {
        return UsageError(QStringLiteral("export: exactly one INPUT file is needed"));
    }

    if (SameFile(inputs.constFirst(), parser.value(outputOption))) {
        PrintError(QStringLiteral("The output is the same file as the input: %1\nNothing "
                                  "written; choose another output.")
                       .arg(parser.value(outputOption)));
        return kFailure;
    }
    // The input reads as the Open button reads it: a fresh grid, reset, then the file's lines.
    QByteArray content;
    const FileResult read = TextFile::ReadAll(inputs.constFirst(), &content);
    if (!read.Ok()) {
        PrintError(FileMessages::WithPath(read));
        return kFailure;
    }
    GridModel grid;
    GridLayout::ClearAndReset(grid);
    GridFile::Load(content, grid);

    const QString outputPath = parser.value(outputOption);
    const CoordinateExport::Options options{*layout, FieldSeparator(separator)};
    const CoordinateExport::Result result = CoordinateExport::WriteFile(grid, options, outputPath);
    if (!result.Ok()) {
        // The system's message; for a file that could not be created, the path and the reason
        // on a second line.
        PrintError(FileMessages::WithPathAndReason(result.file));
        return kFailure;
    }
    std::printf("%s: %d points\n",
                QFileInfo(outputPath).absoluteFilePath().toLocal8Bit().constData(), result.records);
    // Points an output had no place for: how many, and which.
    const QString leftOut = CoordinateExport::LeftOutMessage(result);
    if (!leftOut.isEmpty()) {
        std::printf("%s\n", leftOut.toLocal8Bit().constData());
    }
    return kSuccess;
}

}  // namespace Cli
