#pragma once

#include <QString>

#include "reports/ReportFile.h"

class GridModel;

// The angle report: one tab-separated line per angle row (mark "D" or "d"), in grid order: point
// number, code, data1 and data2 as degrees-minutes-seconds, and data3 unchanged. No heading
// line.
namespace AngleReport {

// The report text with LF line ends; written as code-page bytes with CR LF.
QString Format(const GridModel& grid);

// Writes the report to the file, streamed from the grid's bytes.
ReportFile::Written WriteFile(const GridModel& grid, const FilePath& path);

}  // namespace AngleReport
