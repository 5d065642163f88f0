#include <QCommandLineParser>

#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliValues.h"
#include "convert/CoordinateImport.h"
#include "convert/CoordinateReader.h"
#include "convert/GridFile.h"
#include "grid/GridModel.h"
#include "text/FileResult.h"
#include "text/TextFile.h"
#include "text/TextFileWriter.h"

namespace Cli {

namespace {

void PrintError(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

// import --layout N INPUT -o OUTPUT: the coordinate file read as Coor Import reads it in input
// layout N (1-5), written as the Save button writes the grid.
int RunImport(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("Input layout 1 to 5."), QStringLiteral("N"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Grid file to write."),
                                    QStringLiteral("OUTPUT"));
    parser.addOption(layout);
    parser.addOption(output);
    if (!parser.parse(QStringList{QStringLiteral("vellcomm-cli")} + args)) {
        return UsageError(parser.errorText());
    }
    if (!parser.isSet(layout)) {
        return UsageError(QStringLiteral("import needs --layout N"));
    }
    bool isNumber = false;
    const int layoutNumber = parser.value(layout).toInt(&isNumber);
    if (!isNumber || layoutNumber < 1 || layoutNumber > InputLayout::kCount) {
        return UsageError(QStringLiteral("--layout must be 1 to %1").arg(InputLayout::kCount));
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        return UsageError(QStringLiteral("import needs one INPUT"));
    }
    if (!parser.isSet(output) || parser.value(output).isEmpty()) {
        return UsageError(QStringLiteral("import needs -o OUTPUT"));
    }

    const QString inputPath = positional.at(0);
    if (SameFile(inputPath, parser.value(output))) {
        PrintError(QStringLiteral("The output is the same file as the input: %1\nNothing "
                                  "written; choose another output.")
                       .arg(parser.value(output)));
        return kFailure;
    }
    QByteArray content;
    const FileResult read = TextFile::ReadAll(inputPath, &content);
    if (!read.Ok()) {
        PrintError(FileMessages::WithPath(read));
        return kFailure;
    }
    GridModel grid;
    const int lines = CoordinateImport::Import(content, layoutNumber - 1, grid);

    const QString outputPath = parser.value(output);
    const FileResult written = TextFileWriter::Write(outputPath, GridFile::Format(grid));
    if (!written.Ok()) {
        PrintError(FileMessages::For(written));
        return kFailure;
    }
    std::printf("%d lines imported, written to %s\n", lines, outputPath.toLocal8Bit().constData());
    return kSuccess;
}

}  // namespace Cli
