#pragma once

#include "convert/PointCoordinates.h"
#include "convert/RecordFormat.h"
#include "convert/SurveyPoints.h"

// The points as CSV with a header, for spreadsheets and GIS: "name,code,x,y,z,kind", then one
// row per point, x the north coordinate X, y the east coordinate Y, both and z with three
// decimals, kind "station", "backsight", "coordinate" or "measured". Fields holding a comma, a
// double quote or a line break are quoted, quotes doubled (RFC 4180). UTF-8, CR LF on disk.
namespace PointsCsv {

void AppendHeader(RecordBuffer& out, LineEnds ends);
void AppendRow(RecordBuffer& out, const SurveyPoints::Point& point, const PointCoordinates& at,
               LineEnds ends);

// Appends code-page bytes as one UTF-8 field, quoted when it needs to be.
void AppendField(RecordBuffer& out, QByteArrayView codePageText);

}  // namespace PointsCsv
