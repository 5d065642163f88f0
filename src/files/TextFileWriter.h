#pragma once

#include <QString>

#include "files/FilePath.h"
#include "files/FileResult.h"

// Writes a whole text file of the system (code-page bytes, LF stored as CR LF) through
// OutputFile, so a failed write never replaces a good file with a half-written one.
namespace TextFileWriter {

FileResult Write(const FilePath& path, const QString& text);

}  // namespace TextFileWriter
