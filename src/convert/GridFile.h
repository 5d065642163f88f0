#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class GridModel;

// Grid files: one grid row per line, the texts of columns 1 to the last column separated by
// commas, without quoting; trailing empty cells leave no comma and an all-empty row no line.
// Raw download files read the same way.
namespace GridFile {

using GridCells = std::array<QString, 7>;

// The file content (LF line ends, decoded text) for the grid's rows 1..Rows()-1.
QString Format(const GridModel& grid);

// Cuts one line into at most seven cells. The first cell ends at the first space when a space
// comes before the first comma, otherwise at the first comma; later cells are separated by
// commas only. A line without a comma gives no cells.
std::optional<GridCells> ReadGridLine(QStringView line);

// Replaces the grid's rows with the file's lines (code-page bytes, CR LF or LF): one row per
// line that gives cells, numbered from 1; the row count follows the rows read (rows beyond them
// are dropped) and is at least 25. The title row is left as it is. Callers clear the grid first.
void Load(const QByteArray& content, GridModel& grid);

}  // namespace GridFile
