#pragma once

#include <QByteArray>
#include <QString>

#include "convert/RecordFormat.h"
#include "files/FilePath.h"
#include "files/FileResult.h"
#include "reports/ReportFields.h"

class GridModel;

// The reports' one walk over the grid: rows in grid order, each report appending the line of a
// row it takes. The lines reach the file in pieces, so a large grid's report never sits in
// memory whole.
namespace ReportFile {

// Appends the report's line for `row`, ending in a line feed, when the report takes the row;
// whether it did. `written` counts the lines before it.
using RowLine = bool (*)(ReportFields::RowCells& cells, int row, int written, RecordBuffer& out,
                         LineEnds ends);

struct Written {
    FileResult file;
    // The line feeds the report holds: its lines, and any a cell carried into one.
    qsizetype lines = 0;
};

// The whole report: code-page bytes with the given line ends.
QByteArray Format(const GridModel& grid, RowLine rowLine, LineEnds ends);

// Creates (or replaces) the file with the report, CR LF line ends, through a temporary file so
// that a report that cannot be written to the end leaves the old file in place.
Written Write(const GridModel& grid, RowLine rowLine, const FilePath& path);

}  // namespace ReportFile
