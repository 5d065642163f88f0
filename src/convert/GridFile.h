#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

#include "files/FileResult.h"

class GridModel;
class LineReader;

// Grid files: one grid row per line, the texts of columns 1 to the last column separated by
// commas, without quoting; trailing empty cells leave no comma and an all-empty row no line.
// Raw download files read the same way.
namespace GridFile {

// A line's cells as views into its code-page bytes.
using GridCells = std::array<QByteArrayView, 7>;

// The file content (LF line ends, decoded text) for the grid's rows 1..Rows()-1.
QString Format(const GridModel& grid);

// Writes the grid's rows as Format lays them out, in code-page bytes with CR LF line ends,
// straight from the cells (no text of the whole file is built).
FileResult Write(const QString& path, const GridModel& grid);

// Cuts one line into at most seven cells. The first cell ends at the first space when a space
// comes before the first comma, otherwise at the first comma; later cells are separated by
// commas only. A line without a comma gives no cells. (Commas and spaces never occur inside a
// double-byte character, so cutting the bytes cuts where cutting the text would.)
std::optional<GridCells> ReadGridLine(QByteArrayView line);

// Replaces the grid's rows with the file's lines (code-page bytes, CR LF, LF or CR): one row per
// line that gives cells, numbered from 1; the row count follows the rows read (rows beyond them
// are dropped) and is at least 25. The title row is left as it is. Callers clear the grid first.
void Load(QByteArrayView content, GridModel& grid);
// The same from an opened reader, block by block; the reader's Result tells whether every
// block could be read.
void Load(LineReader& reader, GridModel& grid);

}  // namespace GridFile
