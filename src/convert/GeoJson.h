#pragma once

#include <QString>

#include <vector>

#include "convert/RecordFormat.h"
#include "convert/SurveyPoints.h"
#include "geo/Wgs84Transform.h"

// The points as a GeoJSON FeatureCollection as RFC 7946 defines it, for GIS programs: one Point
// feature per point at [longitude, latitude, height] in WGS 84 (the project's coordinate system
// transformed by PROJ), the degrees with eight decimals (about a millimetre), the height with
// three, and the properties "name", "code" and "kind". No "crs" member: RFC 7946 has WGS 84
// only. UTF-8, one feature per line.
namespace GeoJson {

void AppendHeader(RecordBuffer& out, LineEnds ends);
// One feature; every feature after the first is preceded by the comma between them.
void AppendFeature(RecordBuffer& out, const SurveyPoints::Point& point, const Geo::LonLat& at,
                   bool first, LineEnds ends);
// One line after the points: a LineString, or a Polygon when closed (its ring ends where it
// starts and runs counter-clockwise, as RFC 7946 asks), with the properties "code" and "layer".
void AppendLine(RecordBuffer& out, const QString& code, const QString& layer, bool closed,
                const std::vector<Geo::LonLat>& vertices, bool first, LineEnds ends);
// The same in pieces, so that a line of many vertices can go out in pieces too: the opening,
// every vertex (backwards when WrittenBackwards says so), then the closing (`start` is the first
// vertex as written, repeated to close a Polygon).
void AppendLineStart(RecordBuffer& out, bool closed, bool first, LineEnds ends);
bool WrittenBackwards(const std::vector<Geo::LonLat>& vertices, bool closed);
// The same for vertices kept elsewhere: `vertex(i)` gives the i-th of `count`.
template <typename VertexAt>
bool WrittenBackwards(size_t count, bool closed, VertexAt vertex);
void AppendLineVertex(RecordBuffer& out, const Geo::LonLat& at, size_t i);
void AppendLineEnd(RecordBuffer& out, const QString& code, const QString& layer, bool closed,
                   const Geo::LonLat& start);
// Closes the collection; `empty` when no feature was written.
void AppendTrailer(RecordBuffer& out, bool empty, LineEnds ends);

// Degrees with eight decimals (about a millimetre on the ground), exactly as
// std::to_chars(fixed, 8) writes them.
void AppendDegrees(RecordBuffer& out, double degrees);

// Appends code-page bytes as a JSON string, quotes included, in UTF-8.
void AppendString(RecordBuffer& out, QByteArrayView codePageText);

template <typename VertexAt>
bool WrittenBackwards(size_t count, bool closed, VertexAt vertex) {
    if (!closed) {
        return false;
    }
    // Twice the signed area in degrees: negative for a ring drawn clockwise.
    double sum = 0;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Geo::LonLat& a = vertex(j);
        const Geo::LonLat& b = vertex(i);
        sum += (a.lon - b.lon) * (a.lat + b.lat);
    }
    return sum < 0;
}

}  // namespace GeoJson
