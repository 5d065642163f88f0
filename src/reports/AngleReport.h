#pragma once

#include <QString>

class GridModel;

// The angle report: one tab-separated line per angle row (mark "D" or "d"), in grid order: point
// number, code, data1 and data2 as degrees-minutes-seconds, and data3 unchanged. No heading
// line.
namespace AngleReport {

// The report text with LF line ends; written as code-page bytes with CR LF.
QString Format(const GridModel& grid);

}  // namespace AngleReport
