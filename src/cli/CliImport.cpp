/*
 * Converts a coordinate file into a grid file. It validates --layout, refuses an output that is
 * the input, opens the input with LineReader and imports it into a fresh grid. Only after checking
 * the reader's result does it write the grid and print the line count.
 */
#include <cstdio>

#include "cli/CliCommands.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "convert/CoordinateImport.h"
#include "convert/CoordinateReader.h"
#include "convert/GridFile.h"
#include "files/FileResult.h"
#include "files/LineReader.h"
#include "files/TextFileReader.h"
#include "files/TextFileWriter.h"
#include "grid/GridModel.h"

namespace Cli {

// import --layout N INPUT -o OUTPUT: the coordinate file read as Coor Import reads it in input
// layout N (1-5), written as the Save button writes the grid.
int RunImport(const Arguments& args) {
    bool isNumber = false;
    const int layoutNumber = args.Value("layout").toInt(&isNumber);
    // "0", "abc" or a number above kCount gives a usage error, status 2.
    if (!isNumber || layoutNumber < 1 || layoutNumber > InputLayout::kCount) {
        return UsageError(QStringLiteral("--layout must be 1 to %1").arg(InputLayout::kCount));
    }
    // The command table requires exactly one positional, so at(0) always exists.
    const QString inputPath = args.Positional().at(0);
    const QString outputPath = args.Value("o");
    if (RefuseSameFile(inputPath, outputPath)) {
        return kFailure;
    }
    LineReader reader(inputPath);
    if (const FileResult opened = reader.Open(false); !opened.Ok()) {
        PrintError(FileMessages::WithPath(opened));
        return kFailure;
    }
    GridModel grid;
    // The importer counts layouts from 0: --layout 1 is passed as 0.
    const int lines = CoordinateImport::Import(reader, layoutNumber - 1, grid);
    // Checked after the import, so a read that failed partway writes nothing.
    if (const FileResult read = reader.Result(); !read.Ok()) {
        PrintError(FileMessages::WithPathAndReason(read));
        return kFailure;
    }

    const FileResult written = GridFile::Write(outputPath, grid);
    if (!written.Ok()) {
        // The error here is printed with For, not WithPathAndReason.
        PrintError(FileMessages::For(written));
        return kFailure;
    }
    PrintOut(QStringLiteral("%1 lines imported, written to %2").arg(lines).arg(outputPath));
    return kSuccess;
}

}  // namespace Cli
