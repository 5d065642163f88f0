#pragma once

#include <QString>

#include "files/FileResult.h"

// Names this system makes up for files of its own (a time-stamped download, its partial file, a
// recovered copy) are taken with O_EXCL, so two downloads ending at once, or a name that
// happens to exist already, never make one file replace another.
namespace UniqueFile {

// Creates `stem + tail` as a new empty file; when that name is taken, `stem-2 + tail`,
// `stem-3 + tail`, ... The path created is in the result (Ok), or why none could be.
FileResult Create(const QString& stem, const QString& tail);

}  // namespace UniqueFile
