#pragma once

#include <QByteArrayView>

class GridModel;
class LineReader;

// Reads a coordinate (NEZ) file into the grid for viewing: the import headings and widths, then
// one grid row per line of the file, numbered from 1, holding the point number, X, Y and Z of
// the line in columns 1-4 (the point code is read but not shown). A line that gives no point
// still takes its numbered row. The grid keeps at least 25 rows.
namespace CoordinateImport {

// Empties the grid and gives it the import headings, widths and 25 numbered rows.
void SetImportLayout(GridModel& grid);

// Replaces the grid's content with the file's lines (code-page bytes, CR LF, LF or CR) read in
// the given input layout position. Returns the number of lines read.
int Import(QByteArrayView content, int layout, GridModel& grid);
// The same from an opened reader, block by block; the reader's Result tells whether every block
// could be read.
int Import(LineReader& reader, int layout, GridModel& grid);

}  // namespace CoordinateImport
