#pragma once

#include <QString>
#include <QStringList>

// The file name extensions of the coordinate export's formats, by layout position, so the
// target path can follow the format the user picks.
namespace ExportExtension {

// The extensions a layout's files take, the usual one first ("xyz" for the text layouts, then
// "txt", "dat" and "csv"; "dxf"; "geojson"; "xml"; "csv"); none for a position without a format.
QStringList For(int layout);

// `path` with the new layout's usual extension when it still has an extension of the old layout
// that the new one does not take; otherwise `path` as it is (a name the user gave its own
// extension keeps it).
QString Follow(const QString& path, int oldLayout, int newLayout);

}  // namespace ExportExtension
