/*
 * Two helpers for the commands that turn one file into another: one refuses an output that is the
 * input, the other reads a grid file. Both print their own error and only return a flag, so
 * callers just return kFailure.
 */
#include "cli/CliFiles.h"

#include "cli/CliOutput.h"
#include "cli/CliValues.h"
#include "convert/GridFile.h"
#include "files/FileResult.h"
#include "files/LineReader.h"
#include "files/TextFileReader.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"

namespace Cli {

// True means the caller must stop; the message names the output path.
bool RefuseSameFile(const QString& input, const QString& output) {
    if (!SameFile(input, output)) {
        return false;
    }
    PrintError(QStringLiteral("The output is the same file as the input: %1\nNothing "
                              "written; choose another output.")
                   .arg(output));
    return true;
}

bool ReadGridFile(const QString& path, GridModel& grid) {
    LineReader reader(path);
    if (const FileResult opened = reader.Open(false); !opened.Ok()) {
        PrintError(FileMessages::WithPath(opened));
        return false;
    }
    // Reset before loading, so the grid carries nothing over from earlier use.
    GridLayout::ClearAndReset(grid);
    GridFile::Load(reader, grid);
    // Read errors are collected by the reader and checked only after Load, so on false the grid
    // may hold part of the file.
    if (const FileResult read = reader.Result(); !read.Ok()) {
        PrintError(FileMessages::WithPathAndReason(read));
        return false;
    }
    return true;
}

}  // namespace Cli
