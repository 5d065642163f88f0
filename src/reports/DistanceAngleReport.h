#pragma once

#include <QString>

#include "reports/ReportFile.h"

class GridModel;

// The D&A report: one tab-separated line per measurement row (mark "E" or "e"), in grid order:
// point number, code, data2 as degrees-minutes-seconds, the horizontal and the vertical part of
// the distance data4 at the zenith angle data1 ("%.3f"), and data3 unchanged. No heading line.
namespace DistanceAngleReport {

// The report text with LF line ends; written as code-page bytes with CR LF.
QString Format(const GridModel& grid);

// Writes the report to the file, streamed from the grid's bytes.
ReportFile::Written WriteFile(const GridModel& grid, const FilePath& path);

}  // namespace DistanceAngleReport
