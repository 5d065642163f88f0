#pragma once

#include <QString>

// The pieces the distance/angle and angle reports build their lines from.
namespace ReportFields {

// Whether the mark cell, leading white space removed, is exactly `upper` or its lower case.
bool HasMark(const QString& markCell, char upper);

// The point number field: the cell without trailing white space, or, when that leaves nothing,
// the number of records already written.
QString PointNumber(const QString& cell, int recordsWritten);

// "%.3f" as the C library writes it in the C locale.
QString Fixed3(double value);

}  // namespace ReportFields
