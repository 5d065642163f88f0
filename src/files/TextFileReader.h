#pragma once

#include <QByteArray>
#include <QString>

#include "files/FilePath.h"
#include "files/FileResult.h"

// Reads whole files of the system; TextFileWriter is its other half.
namespace TextFileReader {

// Refused for a folder or a device, which cannot be read as a text file; Done otherwise (the
// file may still fail to open).
FileResult CheckReadable(const FilePath& path);

// Reads a whole file. OpenFailed (and `content` left empty) when it cannot be opened.
FileResult ReadAll(const FilePath& path, QByteArray* content);

// ReadAll, then Refused (with FileMessages::NotText) for a file that is not text (see
// TextFile::LooksLikeText); `content` is left empty then.
FileResult ReadText(const FilePath& path, QByteArray* content);

}  // namespace TextFileReader
