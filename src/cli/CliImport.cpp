#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "convert/CoordinateImport.h"
#include "convert/CoordinateReader.h"
#include "convert/GridFile.h"
#include "files/FileResult.h"
#include "files/TextFileReader.h"
#include "files/TextFileWriter.h"
#include "grid/GridModel.h"

namespace Cli {

// import --layout N INPUT -o OUTPUT: the coordinate file read as Coor Import reads it in input
// layout N (1-5), written as the Save button writes the grid.
int RunImport(const Arguments& args) {
    bool isNumber = false;
    const int layoutNumber = args.Value("layout").toInt(&isNumber);
    if (!isNumber || layoutNumber < 1 || layoutNumber > InputLayout::kCount) {
        return UsageError(QStringLiteral("--layout must be 1 to %1").arg(InputLayout::kCount));
    }
    const QString inputPath = args.Positional().at(0);
    const QString outputPath = args.Value("o");
    if (RefuseSameFile(inputPath, outputPath)) {
        return kFailure;
    }
    QByteArray content;
    const FileResult read = TextFileReader::ReadAll(inputPath, &content);
    if (!read.Ok()) {
        PrintError(FileMessages::WithPath(read));
        return kFailure;
    }
    GridModel grid;
    const int lines = CoordinateImport::Import(content, layoutNumber - 1, grid);

    const FileResult written = TextFileWriter::Write(outputPath, GridFile::Format(grid));
    if (!written.Ok()) {
        PrintError(FileMessages::For(written));
        return kFailure;
    }
    PrintOut(QStringLiteral("%1 lines imported, written to %2").arg(lines).arg(outputPath));
    return kSuccess;
}

}  // namespace Cli
