#pragma once

#include "convert/PointCoordinates.h"
#include "convert/RecordFormat.h"
#include "convert/SurveyPoints.h"

// The points as a GeoJSON FeatureCollection (RFC 7946 structure), for GIS programs: one Point
// feature per point with the coordinates [Y, X, Z] (east, north, height) as numbers with three
// decimals and the properties "name", "code" and "kind". No "crs" member: the coordinates are a
// local grid, not longitude and latitude. UTF-8, one feature per line.
namespace GeoJson {

void AppendHeader(RecordBuffer& out, LineEnds ends);
// One feature; every feature after the first is preceded by the comma between them.
void AppendFeature(RecordBuffer& out, const SurveyPoints::Point& point, const PointCoordinates& at,
                   bool first, LineEnds ends);
// Closes the collection; `empty` when no feature was written.
void AppendTrailer(RecordBuffer& out, bool empty, LineEnds ends);

// Appends code-page bytes as a JSON string, quotes included, in UTF-8.
void AppendString(RecordBuffer& out, QByteArrayView codePageText);

}  // namespace GeoJson
