#pragma once

#include <QString>

class GridModel;

// The input and output files of the commands that turn one file into another.
namespace Cli {

// When `output` is the same file as `input` (links included), prints why nothing is written and
// returns true.
bool RefuseSameFile(const QString& input, const QString& output);

// Reads `path` into `grid` as the Open button reads it: a fresh grid, reset, then the file's
// lines. Prints "Open file failed!" and the path when it cannot be read.
bool ReadGridFile(const QString& path, GridModel& grid);

}  // namespace Cli
